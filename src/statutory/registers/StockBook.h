#pragma once
// The day-wise stock book of a quarry over the older table `royal`, kept on
// the daily ledger: the stock at the start of each day, the day's
// production, the stock after it, the tons sent out under passes, the
// closing stock and the day's pass range (numbers compared as numbers);
// then the period's difference ton and a total row. The royalty register and
// the return sheet keep the same book over different rows. A run is the
// stock moved before the period, one grouped query over the period's days
// and the period's difference ton.
#include "reports/framework/ReportTable.h"

#include <QDate>

class Connection;
class Dialect;

namespace statutory {

// SQL conditions on `royal` (written from the code's own constants); they
// may name `passno`, the row's pass number `rpno` read as a number.
struct StockBook {
    QString scope;    // rows the book reads at all (empty: every row)
    QString listed;   // a day with such rows gets a row
    QString produced; // rows whose tons are produced
    QString sold;     // rows whose tons leave under passes
    QString passes;   // rows whose pass numbers are listed and counted
    // The days' query may read fewer rows of the scope: those that meet
    // `rows` (written on the table's own columns, within the scope) and
    // `kept` (which may name `passno` on SQLite alone, see `passes`); empty
    // `rows`: all of them, with the
    // conditions above. When it does, every day it reads is listed, each
    // column's condition is given as it holds within those rows (empty:
    // every one of them; `passes` on the table's own columns, as PostgreSQL
    // reads the number of those rows alone, Null for the others), and the
    // period's difference ton is read on its own.
    struct Days {
        QString rows, kept, produced, sold, passes;
    } days = {};
};

// The royalty register: production entries ("PROD") with a pass number; a
// row kept out of stock ("LessStock") is sold but not produced that day.
StockBook royaltyRegisterBook(const Dialect& d);
// The return sheet: all production, every outward pass ("ROYL"); every day
// with any row but a difference ton is listed.
StockBook returnSheetBook();

struct StockRun {
    QDate from, to;
    qint64 quarry = 0;    // mcode; 0: every quarry
    Decimal openingStock; // the quarry's own (mmast.opstk)
};

struct StockResult {
    qint64 firstPass = 0; // first pass number of the first day with passes
    qint64 lastPass = 0;  // last pass number of the last day (0 when it had none)
    int dayRows = 0;
};

// Seven columns: date, opening, production, total, sales, closing, pass
// cell. False with the database's message when a query fails.
bool buildStockBook(Connection& cn, const StockBook& book, const StockRun& run, reports::ReportTable& out,
                    StockResult* result, QString* error);

// "1045 To 1052=  8": first, last and the count right-aligned to three.
QString passCell(qint64 first, qint64 last, qint64 count);

// A day's pass numbers of one kind as query columns: the count, the first
// and the last, for the grouped query of a stock book; `number` is the pass
// number already read as a number (a column of an inner select).
QString passNumberColumns(const QString& kind, const QString& number);

} // namespace statutory
