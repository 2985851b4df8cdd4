#pragma once
// A year of the older dispatch table royal, as every benchmark generates it:
// four quarries (mmast 1 to 4, opening stock 1000) and `rows` rows, Id 1 to
// rows, spread evenly over the days. Six in ten are production entries
// (PROD), the rest outward passes (ROYL) but one in a hundred, a difference
// ton (DROY) without a pass; one pass in fifty is a second part ("n/2") of
// the pass before it. Each row is of a quarry, one of 203 parties (the last
// three the plants), one of 8 materials and 300 trucks; 8 to 30 tons, one in
// four rated per brass, one in ten with uplak (uqty, with its amount), one
// in twenty carting only, one production entry in ten kept out of stock.
// With `returns`, the columns the monthly returns read as well: two in a
// hundred are wastage entries (WEST) instead of outward passes, and each row
// has the plant of its pass (PartyCode, 201 to 203), a challan type (O or
// M), a driver, its pass as From/To pass (or a challan number without one),
// Part1Qty 10 and Fara 2.
#include <QDate>
#include <QString>
#include <functional>

class Connection;

namespace bench {

struct OlderYear {
    QString yearCode = QStringLiteral("2425");
    QDate first{2024, 4, 1}, last{2025, 3, 31};
    int rows = 0;
    quint32 seed = 1; // the same seed, the same rows
    // The parties (pmast: 200 and the plants 201 to 203, each of a city)
    // and the materials (imast) as well; false: the caller writes its own.
    bool masters = false;
    // Told each row's id and date after the row is written, so that the
    // caller writes rows of its own beside it; false stops the generation.
    std::function<bool(int id, const QDate& day)> beside{};
    bool returns = false;
    // The first row's Id (the rows' Ids follow it; beside() is told 1 on).
    int firstId = 1;
};

// In a transaction of its own, or the caller's when one is open. The
// caller brings the planner's statistics up to date (ANALYZE) when it has
// written all it wants.
bool generateOlderYear(Connection& c, const OlderYear& y);

} // namespace bench
