#pragma once
// The dispatch rows of the older pass table by date, one row per trip, the
// quantity of each in its material's column (materials across by their
// order number). A split pass ("101/2") adds its quantity to the row of its
// pass ("101"), so every column's total is the sum of the cells above it.
#include "reports/framework/ReportDescription.h"

namespace reports {

// Options: chkRowTotal (a "Total" column), chkUplak (the whole quantity,
// trips by pass number, every material of the period a column). Filter
// cmbParty (keyed by pcode).
bool buildHorizontalSales(const ReportRun& run, ReportTable& out, QString* error);
ReportDescription horizontalSalesDef();

// The pass a number belongs to: the part before its first "/"; "" when the
// number has no "/" (it is a pass of its own).
QString splitPassKey(const QString& rpno);

} // namespace reports
