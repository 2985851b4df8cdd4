#pragma once
// The sales reports over a year: each filled into a grid against the bare
// reading of its own query (stepped through, every field read), best of
// three, as a ratio.
#include <QDate>
#include <QString>

class Connection;

namespace bench {

// Sales bills for the year's weighings: `bills` bills of two lines each,
// over the parties and materials the weighings use.
bool generateSales(Connection& c, const QString& yearCode, const QDate& from, const QDate& to, int bills);

bool measureSales(const QString& label, Connection& c, const QString& yearCode, const QDate& from, const QDate& to);

} // namespace bench
