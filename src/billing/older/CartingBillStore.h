#pragma once
// Carting bills typed in (CSAL with its ciled lines), written, rewritten and
// deleted in the caller's transaction with their ledger posting. Stations
// saving carting bills wait for each other, so a number is checked against
// every bill already written, and two stations never keep the same number.
// A rewrite or a delete first takes the bill's old ledger amounts back out
// of the party balances, so the balances always hold one posting of the
// bill as it stands. A deleted bill that was generated from carting trips
// leaves its trips free to be billed again.
#include "core/older/OlderCarting.h"

#include <QString>

class Connection;

namespace olderbills {

struct CartingChange {
    enum Outcome { Done, Refused, DbError };
    Outcome outcome = DbError;
    QString message, title;
    bool numberTaken = false; // refused for its number
    bool done() const { return outcome == Done; }
};

// The message of a number another carting bill carries.
QString CartingNumberTakenMessage();
// The message of a bill another station deleted.
QString CartingGoneMessage();

// bill.id 0: a new bill (bill.id set); else a rewrite of that bill. The
// lines take the bill's key, number, date and party.
CartingChange SaveCartingBill(Connection& cn, older::CartingBill& bill, QList<older::CartingLine> lines);
// The bill with its lines and ledger lines, the balances restored first.
CartingChange DeleteCartingBill(Connection& cn, int id);

} // namespace olderbills
