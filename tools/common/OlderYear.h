#pragma once
// A year of the older dispatch table royal, as the benchmarks generate it:
// four quarries; production entries with a pass number (one in ten kept out
// of stock, one in fifty split "n/1"), outward passes and a difference ton
// now and then; every twentieth row carries uplak (uqty) of one of 200
// parties, by the brass one time in three.
#include <QDate>
#include <QString>
#include <functional>

class Connection;

namespace bench {

struct OlderYear {
    QString yearCode = QStringLiteral("2425");
    QDate first{2024, 4, 1}, last{2025, 3, 31};
};

// The quarries (mmast) and n rows of royal, Id 1 to n, spread evenly over
// the year, in the caller's transaction. `row` is told each row's id and
// date, so the caller can write rows of its own beside it.
bool generateOlderPasses(Connection& c, const OlderYear& y, int n,
                         const std::function<bool(int id, const QDate& day)>& row = {});

// A year of the older pass table for the benchmarks: the masters (200
// parties and 3 plants, 8 materials, 4 quarries with an opening stock of
// 1000) and `rows` rows of royal spread evenly over the days. Six in ten are
// production entries, the rest outward passes but one in a hundred, which
// is a difference ton; one pass in fifty is a second part ("n/2") of the
// pass before it; quantities of 8 to 30, one in four rated per brass, one
// in ten with uplak, one in twenty carting only, one production entry in
// ten kept out of stock.
bool generateOlderYear(Connection& c, int rows, const QDate& first, const QDate& last, const QString& yearCode);

} // namespace bench
