#pragma once
// Carting bills typed in (CSAL with its ciled lines), written, rewritten and
// deleted in the caller's transaction with their ledger posting. Stations
// saving carting bills wait for each other, so a number is checked against
// every bill already written, and two stations never keep the same number.
// A rewrite or a delete first takes the bill's old ledger amounts back out
// of the party balances, so the balances always hold one posting of the
// bill as it stands. The carting trips a generated bill carries (its
// number on the trips of its party and period) follow it: a rewrite with a
// new number puts that number on them, one with another party or a period
// that leaves trips out frees those trips, and a delete frees every trip.
#include "core/older/OlderCarting.h"

#include <QString>

class Connection;

namespace olderbills {

struct CartingChange {
    enum Outcome { Done, Refused, DbError };
    Outcome outcome = DbError;
    QString message, title;
    bool numberTaken = false; // refused for its number
    int tripsFreed = 0;       // trips the rewrite left without a bill
    bool done() const { return outcome == Done; }
};

// The message of a number another carting bill carries.
QString CartingNumberTakenMessage();
// The message of a bill another station deleted.
QString CartingGoneMessage();
// What the clerk is told when a rewrite freed trips of the bill.
QString CartingTripsFreedMessage(int trips);

// bill.id 0: a new bill (bill.id set); else a rewrite of that bill, whose
// trips follow it and whose type of invoice stays. The lines take the
// bill's key, number, date and party.
CartingChange SaveCartingBill(Connection& cn, older::CartingBill& bill, QList<older::CartingLine> lines);
// The bill with its lines and ledger lines, the balances restored first.
CartingChange DeleteCartingBill(Connection& cn, int id);

} // namespace olderbills
