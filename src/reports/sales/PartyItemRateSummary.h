#pragma once
// The party, material and rate summary: the outward challans of a period by
// party, material, unit and pair of rates, with trips, pass quantity, rate
// and amount and difference quantity, rate and amount; optionally one party,
// one material and one site. The period alone decides: a challan dated in it
// counts whatever year's code it carries.
#include "core/routines/SqlCond.h"

#include <QDate>

class Dialect;

namespace reports {

struct PartyItemRateFilter {
    QDate from, to;
    qint64 party = 0, item = 0; // 0: every one
    QString place;              // "": every site
};

// Columns: party id, party, material, unit, trips, pass tons, rate, amount,
// difference tons, difference rate, difference amount; in party, material,
// unit and rate order.
SqlCond partyItemRateQuery(const Dialect& d, const PartyItemRateFilter& f);

} // namespace reports
