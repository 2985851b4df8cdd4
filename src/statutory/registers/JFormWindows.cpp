#include "JFormWindows.h"

#include "JFormRegister.h"

rptOutwardProduction::rptOutwardProduction(QWidget* parent)
    : ReportWindow(statutory::jFormSpec(statutory::JFormBook::Inward), parent)
{
}

rptOutwardChallan::rptOutwardChallan(QWidget* parent)
    : ReportWindow(statutory::jFormSpec(statutory::JFormBook::Outward), parent)
{
}
