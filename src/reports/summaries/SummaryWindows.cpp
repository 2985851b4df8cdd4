/*
 * Makes three report windows out of the shared ReportWindow by handing each its own definition;
 * they add no behaviour of their own.
 */
#include "SummaryWindows.h"

#include "SummaryReports.h"

using namespace reports;

rptDateAndVhlWisePurc::rptDateAndVhlWisePurc(QWidget* parent) : ReportWindow(dateVehiclePurchaseDef(), parent) {}

rptDateAndItemWiseSales::rptDateAndItemWiseSales(QWidget* parent) : ReportWindow(dateItemSalesDef(), parent) {}

rptPartyAndItemWiseSummary::rptPartyAndItemWiseSummary(QWidget* parent) : ReportWindow(partyItemSummaryDef(), parent) {}
