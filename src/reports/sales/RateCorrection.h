#pragma once
// Correcting a material's rate from a sales statement's summary: the rate a
// person types (or accepts from the party's agreed rates) is written into the
// weighings of that party and material that the statement shows, with their
// amounts, in one transaction. Billed challans keep the rate they were billed
// at, and only a user allowed to change rates may write.
#include "SalesScope.h"
#include "core/routines/Decimal.h"

#include <optional>

class Connection;

namespace reports {

// The summary's two rate columns: the pass rate (RatePerTon, Amount) and the
// difference rate (WRatePerTon, WAmount).
enum class RateKind { Pass, Difference };

struct RateCorrectionRequest {
    SalesScope scope;         // the statement as shown
    qint64 item = 0;          // the summary line's material
    RateKind kind = RateKind::Pass;
    Decimal rate;
    bool monthlyOnly = true;  // the period must lie within one calendar month
};

struct RateCorrectionResult {
    bool ok = false;  // the rate was written (into some weighing at least)
    QString message;  // why nothing was written, or which weighings kept their rate; may be empty
};

// The period lies within one calendar month.
bool periodWithinMonth(const QDate& from, const QDate& to);
// The refusal of a rate edit over a period of more than one month.
QString monthlyRateMessage();

class RateCorrection {
public:
    explicit RateCorrection(Connection& cn) : m_cn(cn) {}

    // Checks the user's rate right and the period, then writes the rate and
    // the amounts (tons times rate) into the unbilled weighings of the
    // request's scope and material, all or nothing. Billed challans of the
    // scope keep their rate, and the message says so.
    RateCorrectionResult apply(const RateCorrectionRequest& r) const;

    // The party's agreed rate with tax for the material and unit in force in
    // the month of `day`: the latest RateMaster row dated no later than that
    // month's last day. Reads only.
    std::optional<Decimal> agreedRate(qint64 party, qint64 item, const QString& unit, const QDate& day) const;

private:
    Connection& m_cn;
};

} // namespace reports
