#pragma once
// The weighings a sales statement shows for one party: its year, period,
// filters and quantity option. The statement, its summary and the rate
// correction all read and write through this one condition, so a corrected
// rate reaches exactly the rows the user saw.
#include "reports/framework/ReportDescription.h"

class Dialect;

namespace reports {

struct SalesScope {
    QString yearCode;
    qint64 party = 0;
    QDate from, to;
    qint64 item = 0; // material filter, 0: every material
    QString place;   // site filter, "": every site
    QuantityOption quantity = QuantityOption::PassQty;
};

// The condition on the alias `a` of RoyaltyPass: year, party, period, site,
// material, and the quantity option ("R.P Qty" rows with pass tons,
// "Diff.Qty" rows with difference tons, "Both" every row).
SqlCond salesCondition(const Dialect& d, const SalesScope& s, const QString& a);

// A value read for a cell: Null gives an empty text.
inline QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace reports
