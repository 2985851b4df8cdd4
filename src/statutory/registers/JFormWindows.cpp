/*
 * Each window hands its base the description of one book, inward or outward, and adds nothing of
 * its own.
 */
#include "JFormWindows.h"

#include "JFormRegister.h"

rptOutwardProduction::rptOutwardProduction(QWidget* parent)
    : ReportWindow(statutory::jFormDef(statutory::JFormBook::Inward), parent)
{
}

rptOutwardChallan::rptOutwardChallan(QWidget* parent)
    : ReportWindow(statutory::jFormDef(statutory::JFormBook::Outward), parent)
{
}
