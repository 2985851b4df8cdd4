#pragma once
// The summaries over the older pass table over a year of older rows: each
// filled into a grid against the bare grouped SQL of the rows it reads, and
// against its own statements run alone, best of three, as ratios.
#include <QDate>
#include <QString>

class Connection;

namespace bench {

bool measureOlderSummaries(const QString& label, Connection& c, const QString& yearCode, const QDate& from, const QDate& to);

} // namespace bench
