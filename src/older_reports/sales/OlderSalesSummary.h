#pragma once
// The older sales summary: one row per bill of the older bill table with
// its billed quantity in four classes (special or semi material, by the
// ton or by the brass) and its amount; with the uplak (royal.uqty not yet
// taken into a bill), a "W/O" row under each bill for its party's uplak of
// the bill's own period and one "W/O" row for each party that has uplak in
// the period but no bill. A grand total and a short grand summary close it.
//
// Every uplak row is counted once: a row that falls in the periods of two
// bills of its party goes under the first of them.
#include "reports/framework/ReportDescription.h"

#include <QDate>

class Connection;

namespace older_reports {

struct SalesSummaryFilter {
    QDate from, to;
    qint64 party = 0;          // pcode; 0: every party
    bool uplak = false;        // the "W/O" rows (supervisor mode only)
    bool onlyCartingOut = false; // leave out carting-only dispatch rows (business type "B")
};

bool buildSalesSummary(Connection& cn, const SalesSummaryFilter& f, reports::ReportTable& out, QString* error);

// The bills' query with their class quantities, as the summary reads it (a
// day's bills then handed on in the numbers' order).
SqlCond salesSummaryBillsQuery(const SalesSummaryFilter& f);

} // namespace older_reports
