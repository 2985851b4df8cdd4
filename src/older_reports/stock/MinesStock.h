#pragma once
// The mines stock statement: a quarry's production entries (royal, "PROD")
// day by day over a period, with the tons, the pass numbers used, their
// count and books, and the party of the day. Production and sales are the
// same quantity here, and the stock before and after is "Nil". One grouped
// query with bound values; widget-free.
#include "core/routines/Decimal.h"
#include "reports/framework/ReportDescription.h"

#include <memory>
#include <optional>

class Connection;

namespace olderstock {

// What the last Detail found, which the Form G-1 workbook reads: the
// quarry's code and the grand totals of tons and passes.
struct MinesStockTotals {
    int mcode = 0;
    Decimal tons;
    qint64 passes = 0;
};

// The book of a pass number in the statement's "Book No" column: the whole
// part of n / 100, plus 1 (pass 100 is in book 2).
qint64 gridPassBook(qint64 passNo);
// The book on the Form G-1 line: passes 1 to 100 are book 1, 101 to 200 book 2.
qint64 formPassBook(qint64 passNo);

// The quarry of that name (letter case ignored); none when there is none.
std::optional<int> quarryCode(Connection& cn, const QString& name);

// The statement's rows for the quarry over from..to; the totals it found go
// into *totals.
bool buildMinesStock(Connection& cn, int mcode, const QDate& from, const QDate& to, reports::ReportTable& out,
                     MinesStockTotals* totals, QString* error);

// The first and the last pass number of the quarry's production entries over
// the period, by their number value; none when there is no pass.
std::optional<std::pair<qint64, qint64>> passRange(Connection& cn, int mcode, const QDate& from, const QDate& to,
                                                   bool* ok = nullptr);

// The window's definition; each Detail leaves its totals in *totals.
reports::ReportDescription minesStockDef(std::shared_ptr<MinesStockTotals> totals);

} // namespace olderstock
