#pragma once
// What the challan window brings back from earlier weighings: the truck's
// newest challan (party, material, driver, tare...), the party's newest
// challan (place and delivery address), and the rates of a party and
// material. No widgets.
#include "core/routines/Decimal.h"
#include "weighbridge/common/PassHistory.h"

#include <QDate>
#include <QString>
#include <optional>

class Connection;
class Dialect;

namespace challan {

using MasterJoin = passes::MasterJoin;
using TruckHistory = passes::TruckHistory;

// The truck's newest challan of any year (by date, then key); the party and
// material names are empty when their master rows are gone.
// `ok`, here and below, is set false when the read failed (nothing is
// returned then either): a failed read is not "none".
std::optional<TruckHistory> lastChallanOfTruck(Connection& cn, const MasterJoin& join, const QString& truck, bool* ok);

// The record list of the year's challans, newest serial first (the View
// button): the serials in the numbers' order (Dialect::serialOrder), so that
// 1000000 lists above 999999, as the index on the serial's value gives them.
SqlCond challanList(const Dialect& d, const MasterJoin& join, const QString& yearCode);

struct PartyHistory {
    QString place, delAddress, village, district, taluka;
};
// The party's newest challan of any year.
std::optional<PartyHistory> lastChallanOfParty(Connection& cn, int partyKey, bool* ok);

struct Rates {
    Decimal rate, diffRate;
};
// The newest weighing of any document code and year of the party and
// material with a rate above 0.
std::optional<Rates> ratesFromWeighings(Connection& cn, int partyKey, int itemKey, bool* ok);
// The newest RateMaster row of the party and material in the challan date's
// month (any year), else the newest of any date: rate with tax as the rate,
// rate without tax as the difference rate.
std::optional<Rates> ratesFromRateMaster(Connection& cn, int partyKey, int itemKey, const QDate& challanDate,
                                         bool* ok);

} // namespace challan
