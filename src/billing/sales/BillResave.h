#pragma once
// Saving the year's bills again, as Sales Bill Entry's "&Update" does: each
// bill, in key order, with the percentages of its tax type as the tax master
// now holds them, each line's rate without tax and amount worked out again
// from its quantity and rate with tax, the totals again, and the bill
// rewritten with its lines and challan marks. A bill registered with the
// e-invoice system keeps what was uploaded. Each bill is a save of its own
// (its own transaction, queued with the other bill writers); the first bill
// a save refuses stops the run, those saved before it stay saved. No widget
// is touched: the run works on the connection it is given, on any thread.
#include "SaleBillStore.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class Connection;

namespace sales {

struct ResaveRun {
    QString yearCode;
    QDate from, to;        // the financial year, which a bill's date lies in
    Decimal royaltyPerTon; // the company's, as the entry window takes it out of a line's rate
    // Told before each bill: its place from 0, the count of bills and its
    // number; false stops the run before that bill.
    std::function<bool(int at, int count, const QString& number)> before;
};

// Saves the stored bill of that key again, in the caller's transaction:
// refused by the entry window's checks (SaleBillCheck.h: its party gone, its
// number blank or another bill's, its date outside the year, no
// line, its tax type refused or at odds with the party's state), with their
// message, title and icon, or when another station deleted or registered it;
// left as it is (skipped) when it is registered.
struct ResavedBill {
    BillChange change;
    bool skipped = false; // registered with the e-invoice system: not written
    QString number;       // the bill's number, for a message
};
ResavedBill ResaveBill(Connection& cn, int id, const ResaveRun& run);

struct ResaveOutcome {
    bool ok = false;      // every bill was saved again (or skipped)
    int bills = 0;        // the year's bills
    int saved = 0;        // saved again
    int skipped = 0;      // registered ones, left
    bool stopped = false; // the run was stopped before a bill
    // The bill that stopped the run: its key, number and the refusal (a
    // database error: empty message, the connection's error kept in error).
    int stoppedAt = 0;
    QString stoppedNumber;
    BillChange refusal;
    QString error;
};

// Saves every bill of the year again, one transaction each.
ResaveOutcome ResaveYearBills(Connection& cn, const ResaveRun& run);

} // namespace sales
