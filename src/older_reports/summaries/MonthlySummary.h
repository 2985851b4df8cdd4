#pragma once
// The royalty-pass sales of the older pass table by material and month, for
// one quarry (with the range and count of its pass numbers) or one party:
// a row per material, a column per calendar month of the period (a period
// over a year names each month with its year, so no month is counted
// twice), a "Total" column and a total row.
#include "reports/framework/ReportDescription.h"

namespace reports {

// The quantity summed (option frame "fraQty"): 0 "Royalti Pass Sales"
// (tqty, the choice at opening), 1 "With Uplack" (Qty), 2 "Only Uplack" (uqty).
bool buildMonthlyItemSummary(const ReportRun& run, ReportTable& out, QString* error);  // filter cmbMcode
bool buildPartyMonthlyItemSummary(const ReportRun& run, ReportTable& out, QString* error); // filter cmbPcode
ReportDescription monthlyItemSummaryDef();
ReportDescription partyMonthlyItemSummaryDef();

// The months of a period, from the from-date's month to the to-date's;
// none when the from-date is later.
QList<QDate> periodMonths(const QDate& from, const QDate& to);

} // namespace reports
