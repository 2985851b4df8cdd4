#pragma once
// The sales statement of one party: every weighing of the period in both
// books (outward challans and inward passes) under the statement's filters,
// and the summary by material and rate. The summary reads the same rows as
// the statement (SalesScope), so the two always agree; a line without a rate
// carries the party's agreed rate as a proposal, written only when a person
// confirms it (RateCorrection).
#include "SalesScope.h"
#include "core/routines/Decimal.h"

#include <optional>

class Connection;

namespace reports {

struct StatementRow {
    qint64 id = 0;
    QString dbc; // "RCHL" or "ROYL"
    QString srNo, passNo, vehicle, place, item, unit;
    QDate date;
    qint64 itemId = 0;
    QVariant passTon, diffTon, rate, amount, diffRate, diffAmount; // Null: the cell stays empty
};

// Hands each challan, by day in the numbers' order of its pass, to `row`;
// false on a failing query (the error in `error`). `row` runs beside the
// reading, on a thread of its own (Connection::forEachRowByNumberBeside): it
// uses no connection.
bool readStatement(Connection& cn, const SalesScope& s, const std::function<void(const StatementRow&)>& row,
                   QString* error);

// The summary groups by material, unit and both rates, or (the horizontal
// statement) by material, unit and the rate of the chosen quantity.
enum class SummaryRates { Both, OfOption };

struct SummaryLine {
    qint64 itemId = 0;
    QString item, unit;
    qint64 trips = 0;
    Decimal qty, amount, diffQty, diffAmount;
    Decimal rate, diffRate;
    std::optional<Decimal> agreedRate; // the rate was missing: the party's agreed rate, not yet written
};

bool readSummary(Connection& cn, const SalesScope& s, SummaryRates rates,
                 const std::function<void(const SummaryLine&)>& line, QString* error);

} // namespace reports
