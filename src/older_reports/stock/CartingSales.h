#pragma once
// The carting sales report: the carting bills (CSAL) of a period month by
// month, with a total per month and a grand total; and its summary, the
// older sales bills (Sale, older columns) totalled per month. Both may be
// narrowed to a party and a sales account, the bills also to a company: a
// bill that names no company is one of the company whose year it is.
// Widget-free; one query each, every value bound.
#include "reports/framework/ReportDescription.h"

namespace olderstock {

struct CartingSalesFilter {
    QDate from, to;
    int party = 0;       // pmast.pcode; 0: every party
    int salesAccount = 0; // 0: every account
    // The company chosen (CompanyMast.ccode), 0: none; and the company whose
    // year this is, to which the bills without a company belong.
    int company = 0, ownCompany = 0;
};

// "April 2024": the month's full name and the year.
QString monthLabel(const QDate& d);

// The bills: a heading per month, the bill rows (keyed by the bill's Id),
// the month's total, and after the last month a grand total.
bool buildCartingSales(Connection& cn, const CartingSalesFilter& f, reports::ReportTable& out, QString* error);
// The summary's four columns: a row per month with its sales tax, goods and
// other charges, and bill amount, then the grand total.
bool buildSalesSummary(Connection& cn, const CartingSalesFilter& f, reports::ReportTable& out, QString* error);

reports::ReportDescription cartingSalesDef();
// The summary grid's columns.
QList<reports::Column> salesSummaryColumns();

} // namespace olderstock
