#pragma once
// Whether a statement on a table is served by an index: the engine's own
// plan of the statement, with its values, read and judged. A plan that reads
// the whole table (SQLite "SCAN", PostgreSQL "Seq Scan" or an index scan
// without a condition) is a fault, and so is a sort, except where the rows
// sorted are bounded by an equality on Date (one day's rows) or are the
// output of a recursive name list. PostgreSQL is asked with sequential scans
// switched off, so that a small test table shows the plan a large one gets.
#include <QString>
#include <QStringList>
#include <QVariantList>

class Connection;

namespace qotest {

// The plan's lines as the engine writes them.
QStringList queryPlan(Connection& cn, const QString& sql, const QVariantList& values, QString* error = nullptr);

// What is wrong with the plan of a statement on `table` ("" when it is
// served by an index). A failure to get the plan is reported too.
QString planProblem(Connection& cn, const QString& table, const QString& sql, const QVariantList& values);

// What is wrong with the plan of a statement that lists rows in an order
// and sums them as they come: a grouping by the engine, or more than one
// sort ("" when neither). A failure to get the plan is reported too.
QString groupedOrSortedTwice(Connection& cn, const QString& sql, const QVariantList& values);

} // namespace qotest
