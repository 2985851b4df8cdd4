#pragma once
// Daily sales with tax: the sales bills of a period, one row per bill and
// material (lines of one bill with the same material, unit, rate and line
// taxes added together), with the royalty on the quantity and the CGST and
// SGST worked out per row. The bills may be limited to chosen parties and
// chosen materials.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Connection;

namespace reports {

struct DailySalesFilter {
    QDate from, to;
    QList<qint64> parties; // empty: every party
    QList<qint64> items;   // empty: every material
    bool eachLine = false; // every line of a bill on its own row; else a row per bill, material and rate
};

// The figures of a row from its summed quantity and amount and the bill's
// royalty rate and tax percentages, each rounded to paise before the next
// uses it.
struct DailySaleFigures {
    Decimal royalty;  // quantity x royalty rate
    Decimal taxable;  // amount + royalty
    Decimal cgst, sgst;
    Decimal afterTax; // taxable + CGST + SGST
};
DailySaleFigures dailySaleFigures(const Decimal& qty, const Decimal& amount, const Decimal& royaltyRate,
                                  const Decimal& cgstPercent, const Decimal& sgstPercent);

struct DailySaleRow {
    qint64 billId = 0;
    QDate date;
    QString invoiceNo, party, gstNo, item, unit;
    Decimal qty, amount, royaltyRate, rate, cgstPercent, sgstPercent;
    DailySaleFigures figures;
};

// Hands each row, in date and invoice order, to `row`; false on a failing
// query (the error in `error`). `row` runs beside the reading, on a thread
// of its own (Connection::forEachRowByNumberBeside): it uses no connection.
bool readDailySales(Connection& cn, const DailySalesFilter& f, const std::function<void(const DailySaleRow&)>& row,
                    QString* error);

} // namespace reports
