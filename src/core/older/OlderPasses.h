#pragma once
// The passes of the older table royal: one row per pass, key Id, document
// code "ROYL" for an inward royalty pass. Read by key or by period; the bill
// generations write BILLNO (and INCUPL) onto the passes a bill covers.
#include "OlderFields.h"

namespace older {

struct Pass {
    int id = 0;
    QString dbc, invno, yearId, rpno, chlno, chlnType;
    QDate date;
    int plantCode = 0; // PartyCode
    int pcode = 0, cashCode = 0, mcode = 0, icode = 0;
    QString trNo, driver, place, delAddress, delAt, slipNo, bno, sspNo;
    double gWt = 0, tWt = 0, nwt = 0;
    Decimal tqty, qty, uqty, btQty, bras, part1Qty;
    int fara = 0;
    QString fromPass, toPass, ratePer;
    bool lessStock = false, incupl = false, onlyCarting = false, printStatus = false;
    Decimal rate, amount;
    QString rmk, rmk1, rmk2, billNo;
    QDate outDate, inDate;
    QString outTime, inTime, userName;
};

const TableOf<Pass>& passTable();

std::optional<Pass> pass(Connection& cn, int id, bool* ok = nullptr);

// Which passes of a period: dates from..to both included; a field left at
// its default does not narrow the choice.
struct PassFilter {
    QString dbc = QStringLiteral("ROYL");
    QDate from, to;
    int pcode = 0;    // account of the pass
    int cashCode = 0; // cash customer
    QString place;    // compared without letter case
    enum class Billing { Any, Unbilled, Billed } billing = Billing::Any;
    // The condition, for a caller that adds its own columns or grouping.
    SqlCond condition(const Dialect& d) const;
};

// The passes in date, pass number and Id order.
bool passes(Connection& cn, const PassFilter& f, QList<Pass>* out);
// Writes the bill number onto the passes under the filter; *rows is how
// many took it.
bool stampBillNo(Connection& cn, const PassFilter& f, const QString& billNo, int* rows = nullptr);
// Writes the bill number onto one pass (of its document code).
bool stampBillNo(Connection& cn, int passId, const QString& billNo);

} // namespace older
