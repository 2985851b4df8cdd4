#pragma once
// The mines stock statement, the carting sales report with its summary and
// the carting statements over a year of older rows, each filled into a grid
// against the bare grouped (or listed) SQL of the rows it reads, best of
// three, as a ratio.
#include <QDate>
#include <QString>

class Connection;

namespace bench {

// `rows` rows of royal with their masters (OlderYear.h) and of Carting, a
// tenth as many carting bills and older sales bills.
bool generateOlderStock(Connection& c, const QString& yearCode, const QDate& from, const QDate& to, int rows);
// The carting part alone: `rows` carting trips, a tenth as many carting
// bills and older sales bills (in a transaction of its own, or the
// caller's); the caller brings the planner's statistics up to date.
bool generateCartingYear(Connection& c, const QDate& from, const QDate& to, int rows);

bool measureOlderStock(const QString& label, Connection& c, const QDate& from, const QDate& to);

} // namespace bench
