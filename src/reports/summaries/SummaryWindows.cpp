#include "SummaryWindows.h"

#include "SummaryReports.h"

using namespace reports;

rptDateAndVhlWisePurc::rptDateAndVhlWisePurc(QWidget* parent) : ReportWindow(dateVehiclePurchaseSpec(), parent) {}

rptDateAndItemWiseSales::rptDateAndItemWiseSales(QWidget* parent) : ReportWindow(dateItemSalesSpec(), parent) {}

rptPartyAndItemWiseSummary::rptPartyAndItemWiseSummary(QWidget* parent) : ReportWindow(partyItemSummarySpec(), parent) {}
