#pragma once
// A stock book kept by the day over a table of movements: the stock moved
// before the period, then one grouped query over the period's days giving,
// per day, the tons in, out and written off, and for each kind of pass its
// count and first and last number (compared as numbers). A report lays the
// days out in its own columns. Two queries a run, whatever the period's
// length or the number of passes.
#include "entry/SqlCond.h"
#include "routines/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Connection;

namespace statutory {

// Names and conditions from the code's own constants.
struct LedgerSpec {
    QString table;              // "royal"
    QString tons;               // "tqty"
    QString passNo;             // "rpno"
    QString listed;             // a day with such rows gets a row
    QString in, out, writtenOff; // rows whose tons add, leave, are written off (empty: none)
    QList<QString> passKinds;   // rows whose pass numbers each range counts
};

struct LedgerRun {
    QDate from, to;
    SqlCond scope;         // the rows of the book (quarry, plant, year), bound values
    Decimal openingStock;  // the book's own opening
};

struct PassRange {
    qint64 count = 0, first = 0, last = 0;
};

struct LedgerDay {
    QDate date;
    Decimal opening, in, out;
    QList<PassRange> passes; // one per pass kind
    Decimal closing() const { return opening + in - out; }
};

struct LedgerTotals {
    Decimal in, out, writtenOff; // over the period (written off: every day, listed or not)
    Decimal closing;             // after the last listed day (before the period's write-off)
    int days = 0;
};

// Calls `day` for each listed day in date order. False with the database's
// message when a query fails.
bool runLedger(Connection& cn, const LedgerSpec& spec, const LedgerRun& run,
               const std::function<void(const LedgerDay&)>& day, LedgerTotals* totals, QString* error);

} // namespace statutory
