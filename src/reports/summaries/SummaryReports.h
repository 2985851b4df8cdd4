#pragma once
// The cross-table summaries of the weighings: inward passes by date and
// truck, outward challans by date and material, and by party and material.
// Each is one query for its columns and one grouped query for its cells,
// both with bound values; the totals are the sums of the cells shown.
#include "reports/framework/ReportDescription.h"

namespace reports {

// Passes (ROYL) by date x truck: tons or trips (option frame "fraShow":
// 0 "Print Ton", 1 "Print Trips"); filters cmbPcode (party or plant) and
// cmbMcode (mines), keyed.
bool buildDateVehiclePurchase(const ReportRun& run, ReportTable& out, QString* error);
ReportDescription dateVehiclePurchaseDef();

// Challans (RCHL) by date x material, with each date's tons and trips; the
// tons by the quantity frame "fraDiff" (0 "R.P Ton", 1 "Diff.Ton", 2 "Net Ton").
bool buildDateItemSales(const ReportRun& run, ReportTable& out, QString* error);
ReportDescription dateItemSalesDef();

// Challans (RCHL) by party x material, with each party's tons, sales amount
// and trips; the quantity frame as above.
bool buildPartyItemSummary(const ReportRun& run, ReportTable& out, QString* error);
ReportDescription partyItemSummaryDef();

// A truck number as a column heading: the part before its last four
// characters over those four ("GJ01AB1234": "GJ01AB\n1234").
QString truckHeading(const QString& truck);

} // namespace reports
