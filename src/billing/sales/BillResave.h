#pragma once
// Saving the year's bills again, as Sales Bill Entry's "&Update" does: each
// bill, in key order, with the percentages of its tax type as the tax master
// now holds them, each line's rate without tax and amount worked out again
// from its quantity and rate with tax, the totals again, and the bill
// rewritten with its lines and challan marks. A bill registered with the
// e-invoice system keeps what was uploaded. Each bill is a save of its own
// (its own transaction, queued with the other bill writers). A bill the
// save refuses, or that a database error keeps from being written, is left
// as it was and the run goes on to the year's end; the bills left are
// named with why. Only a lost connection or Cancel stops the run, those
// saved before staying saved. No widget is touched: the run works on the
// connection it is given, on any thread.
#include "SaleBillStore.h"
#include "core/entry/DbErrors.h"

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
// number blank or another bill's, its date outside the year, no line, its
// tax type refused), with their message, title and icon, or when another
// station deleted or registered it; left as it is (skipped) when it is
// registered. Its party and tax type are those it is stored with, which
// the check of the tax kind against the party's state leaves as they are.
struct ResavedBill {
    BillChange change;
    bool skipped = false; // registered with the e-invoice system: not written
    QString number;       // the bill's number and date, for a message
    QDate date;
};
ResavedBill ResaveBill(Connection& cn, int id, const ResaveRun& run);

// A bill the run left as it was, and why.
struct LeftBill {
    int id = 0;
    QString number; // as stored ("" none)
    QDate date;
    QString why; // the refusal's message, or the database error as a save tells it
};

struct ResaveOutcome {
    bool ok = false;      // the run went through the year (some bills may have been left)
    int bills = 0;        // the year's bills
    int saved = 0;        // saved again
    int skipped = 0;      // registered ones, kept as uploaded
    bool stopped = false; // the run was stopped (Cancel) before a bill
    std::vector<LeftBill> left;
    // What ended the run before the year's end, besides Cancel: the year's
    // bills not read, or the connection lost at the bill of key stoppedAt
    // (0 none), with the error the connection gave.
    int stoppedAt = 0;
    entry::ErrNumDesc error;
};

// Saves every bill of the year again, one transaction each.
ResaveOutcome ResaveYearBills(Connection& cn, const ResaveRun& run);

// What the clerk is told of the bills left, "" when none was: how many of
// the year's bills were saved again and how many registered ones were kept
// as uploaded, then the bills left grouped by why, each group's numbers on
// one line (a long list is cut to its first groups and numbers, the rest
// counted), and the bills a stopped run did not reach: every bill of the
// year is counted.
QString ResaveLeftReport(const ResaveOutcome& outcome);

} // namespace sales
