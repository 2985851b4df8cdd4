#pragma once
// The older sales register: the bills of Sale (document code "SALE") of a
// period month by month, each with its amount and round-off and, for every
// GST rate of GstTax, the taxable amount and its SGST, CGST and IGST in
// columns of their own; a month total after each month and a grand total.
// With the sales returns, the credit notes of crnt follow as a register of
// their own and a last row gives the net sales of every column. A second
// table, the summary, holds the month totals as rows.
#include "ReturnClass.h"

#include <QDate>
#include <QSet>
#include <QStringList>

class Connection;

namespace older_reports {

struct SalesRegisterFilter {
    QDate from, to;
    qint64 party = 0;        // pcode; 0: every party
    qint64 salesAccount = 0; // pcodec; 0: every account
    qint64 taxType = -1;     // Type of the bills; negative: every type
    ReturnClass returnClass = ReturnClass::B2B;
    bool returns = false;     // the sales-return register follows
    bool summaryView = false; // the summary is the table shown (it takes the return heading and the net sales)
};

// The columns before the rate columns: bill number, date, party, GST number,
// bill amount, round-off.
constexpr int kRegisterFixedCols = 6;

struct SalesRegisterExtra {
    QList<reports::Column> columns;        // the detail table's columns
    reports::ReportTable summary;          // the month totals
    QList<reports::Column> summaryColumns; // its columns
    QSet<int> hiddenColumns;               // of the detail table
    QSet<int> hiddenSummaryColumns;
    // Numbers of the bills without a tax type: listed with their amounts
    // but no tax placed.
    QStringList untypedBills;
};

// Fills `detail` (its columns made from GstTax and the tax types met) and
// the summary; false on a database error. The period is read once, the
// documents' rows written as they are read.
bool buildSalesRegister(Connection& cn, const SalesRegisterFilter& f, reports::ReportTable& detail,
                        SalesRegisterExtra* extra, QString* error);

// The bills' query (sales) as the register reads it (a day's bills then
// handed on in the numbers' order).
SqlCond salesRegisterQuery(const SalesRegisterFilter& f);

} // namespace older_reports
