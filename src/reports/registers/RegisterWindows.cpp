/*
 * Builds four report windows from one shared register description, varying the book, the grouping
 * by day, the title and the colour. Each constructor hands registerDef's result to ReportWindow;
 * the queries run only when its build function is called.
 */
#include "RegisterWindows.h"

#include "RegisterReport.h"

using namespace reports;

namespace {
// The trailing space matters: the period text is appended directly to the title.
const QString kChallanTitle = QStringLiteral("D.C. Challan Register form ");
const QString kMinesTitle = QStringLiteral("Mines Register form ");
const QColor kInwardBack(203, 200, 173);
const RegisterBook kChallans{QStringLiteral("RCHL"), QStringLiteral("PlantMid"), false};
// MMid makes the third filter list MinesMaster rather than PartyMaster, and goes into the SQL as
// written.
const RegisterBook kPasses{QStringLiteral("ROYL"), QStringLiteral("MMid"), false};
// Changes a copy, so kChallans and kPasses stay ungrouped for the plain registers.
RegisterBook dateWise(RegisterBook b)
{
    b.dateWise = true;
    return b;
}
} // namespace

rptChlnRegDetail::rptChlnRegDetail(QWidget* parent)
    : ReportWindow(registerDef(QStringLiteral("rptChlnRegDetail"), kChallans, kChallanTitle, QStringLiteral("Plant :"), {}),
                   parent)
{
}

rptChlnRegDetailM::rptChlnRegDetailM(QWidget* parent)
    : ReportWindow(registerDef(QStringLiteral("rptChlnRegDetailM"), kPasses, kMinesTitle, QStringLiteral("Plant :"),
                                kInwardBack),
                   parent)
{
}

rptRpGeneralRegister::rptRpGeneralRegister(QWidget* parent)
    : ReportWindow(registerDef(QStringLiteral("rptRpGeneralRegister"), dateWise(kChallans), kChallanTitle,
                                QStringLiteral("Plant :"), {}),
                   parent)
{
}

rptRpGeneralRegisterM::rptRpGeneralRegisterM(QWidget* parent)
    : ReportWindow(registerDef(QStringLiteral("rptRpGeneralRegisterM"), dateWise(kPasses), kMinesTitle,
                                QStringLiteral("Mines :"), kInwardBack),
                   parent)
{
}
