#pragma once
// A year of the older pass table for the benchmarks: the masters (200
// parties and 3 plants, 8 materials, 4 quarries with an opening stock of
// 1000) and `rows` rows of royal spread evenly over the days. Six in ten are
// production entries, the rest outward passes but one in a hundred, which
// is a difference ton; one pass in fifty is a second part ("n/2") of the
// pass before it; quantities of 8 to 30, one in four rated per brass, one
// in ten with uplak, one in twenty carting only, one production entry in
// ten kept out of stock.
#include <QDate>
#include <QString>

class Connection;

namespace bench {

bool generateOlderYear(Connection& c, int rows, const QDate& first, const QDate& last, const QString& yearCode);

} // namespace bench
