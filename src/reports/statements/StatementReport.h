#pragma once
// The weighbridge statements: the completed weighings of one book in a
// period, one row each with the weights in tons, the times and dates of both
// weighings, names, numbers and the mine, closed by a trip row. One twin
// reads the year database, the other the local database of the offline
// weighbridge (its own master copies, keyed Pcode and Icode, and its offline
// weighings, whose year is empty).
#include "reports/framework/ReportDescription.h"

namespace reports {

struct StatementSource {
    bool local = false; // the local database and its master copies
};

// The seventeen columns of the statements.
QList<Column> statementColumns();
QList<FilterDef> statementFilters(const StatementSource& src);

// The statement's rows (filters by name: cmbParty, cmbIcode, cmbMcode keyed;
// cmbTruckNo the exact truck text).
bool buildStatement(const StatementSource& src, const ReportRun& run, ReportTable& out, QString* error);

ReportDescription statementDef(const QString& key, const StatementSource& src);

} // namespace reports
