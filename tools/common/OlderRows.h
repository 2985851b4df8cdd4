#pragma once
// A year of the older table royal as the benchmarks make it, in the caller's
// transaction: four quarries (mmast 1 to 4, opening stock 1000), and n rows
// spread evenly over first..last, each of a quarry: 60 in 100 production
// entries (PROD) and 39 outward passes (ROYL) with a pass number (one in
// fifty split "n/1"), one in 100 a difference ton (DROY) without a pass;
// one in ten kept out of stock.
#include <QDate>
#include <QString>

class Connection;

namespace bench {

bool fillRoyal(Connection& c, int n, const QString& yearCode, const QDate& first, const QDate& last);

} // namespace bench
