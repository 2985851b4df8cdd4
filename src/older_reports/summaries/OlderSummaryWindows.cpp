/*
 * Pairs window classes with report descriptions: each constructor only passes its description to
 * ReportWindow, and the function at the end registers the classes by name.
 */
#include "OlderSummaryWindows.h"

#include "DatePartySummary.h"
#include "HorizontalSales.h"
#include "MonthlySummary.h"

#include "core/WindowRegistry.h"

using namespace reports;

rptSalesItemHori::rptSalesItemHori(QWidget* parent) : ReportWindow(horizontalSalesDef(), parent) {}

rptMonthlyItemSummary::rptMonthlyItemSummary(QWidget* parent) : ReportWindow(monthlyItemSummaryDef(), parent) {}

rptPMonthlyItemSummary::rptPMonthlyItemSummary(QWidget* parent) : ReportWindow(partyMonthlyItemSummaryDef(), parent) {}

rptDatePartyMaterialSum::rptDatePartyMaterialSum(QWidget* parent) : ReportWindow(datePartyMaterialDef(), parent) {}

void registerOlderSummaryWindows()
{
    // The name is plain text that the compiler does not check against the class, so renaming a
    // class leaves its registered name unchanged.
    WindowRegistry::add<rptSalesItemHori>("rptSalesItemHori");
    WindowRegistry::add<rptMonthlyItemSummary>("rptMonthlyItemSummary");
    WindowRegistry::add<rptPMonthlyItemSummary>("rptPMonthlyItemSummary");
    WindowRegistry::add<rptDatePartyMaterialSum>("rptDatePartyMaterialSum");
}
