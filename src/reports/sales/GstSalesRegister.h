#pragma once
// The GST sales register: the sales bills of a period, one row per bill, with
// receiver, GSTIN, place of supply, the amounts before and after royalty,
// the GST percentage and the CGST, SGST and IGST amounts each under its own
// caption, the bill amount and the tons; optionally one party and one tax
// type.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <functional>

class Connection;

namespace reports {

struct GstRegisterFilter {
    QDate from, to;
    qint64 party = 0;   // 0: every party
    qint64 taxType = -1; // GstType.Type; negative: every type
};

struct GstRegisterRow {
    qint64 billId = 0;
    QString invoiceNo;
    QDate date;
    QString party, gstin, placeOfSupply;
    Decimal basic, royalty, taxable, gstPercent, cgst, sgst, igst, bill, tons;
};

struct GstRegisterTotals {
    Decimal basic, royalty, taxable, cgst, sgst, igst, bill, tons;
    void add(const GstRegisterRow& r);
    // The grand-total row is shown when the amounts add up to something.
    bool shown() const { return !(basic + royalty + taxable + cgst + sgst + igst).isZero(); }
};

// Hands each bill, by day in the numbers' order, to `row`; false on a failing
// query (the error in `error`). `row` runs beside the reading, on a thread
// of its own (Connection::forEachRowByNumberBeside): it uses no connection.
bool readGstRegister(Connection& cn, const GstRegisterFilter& f, const std::function<void(const GstRegisterRow&)>& row,
                     QString* error);

} // namespace reports
