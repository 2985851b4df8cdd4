#pragma once
// The day-wise stock book of a quarry over the older table `royal`: the stock
// at the start of each day, the day's production, the stock after it, the
// tons sent out under passes, the closing stock and the day's pass range;
// then the period's difference ton and a total row. The royalty register and
// the return sheet keep the same book over different rows.
#include "DayLedger.h"
#include "framework/ReportRows.h"

class Dialect;

namespace statutory {

struct StockBook {
    LedgerSpec ledger;
    QString scope; // rows the book reads at all (empty: every row)
};

// The royalty register: production entries ("PROD") with a pass number; a
// row kept out of stock ("LessStock") is sold but not produced that day.
StockBook royaltyRegisterBook(const Dialect& d);
// The return sheet: all production, every outward pass ("ROYL"); every day
// with any row but a difference ton is listed.
StockBook returnSheetBook(const Dialect& d);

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
bool buildStockBook(Connection& cn, const StockBook& book, const StockRun& run, reports::ReportRows& out,
                    StockResult* result, QString* error);

// "1045 To 1052=  8": first, last and the count right-aligned to three.
QString passCell(qint64 first, qint64 last, qint64 count);

} // namespace statutory
