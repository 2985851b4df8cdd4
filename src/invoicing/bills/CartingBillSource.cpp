/*
 * Reads carting bills through the older data layer and copies them, field by field, into the
 * record the layout prints. The list pairs each bill's key with its number; the key is what the
 * single read takes. That read goes in steps: bill row, lines, party with its state, tax type,
 * terms. A failed step drops the whole record and passes on the connection's error text, while a
 * row that simply does not exist leaves its part of the record unfilled.
 */
#include "CartingBillSource.h"

#include "core/older/OlderCarting.h"
#include "core/older/OlderMasters.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace invoices {

QList<BillEntry> cartingBillList(Connection& cn, const QDate& from, const QDate& to, QString* error)
{
    QList<older::CartingBill> bills;
    QList<BillEntry> out;
    if (!older::cartingBills(cn, from, to, &bills)) {
        if (error)
            *error = cn.errorText();
        return out;
    }
    // The list is empty both for a period without bills and for a failed read; only *error tells
    // the two apart.
    for (const older::CartingBill& b : bills)
        out.append({b.id, b.invno});
    return out;
}

namespace {

bool cartingTerms(Connection& cn, QStringList* out)
{
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT Term FROM termss"), {}, &ok);
    while (ok && q.next())
        *out << q.value(0).toString();
    return ok;
}

} // namespace

std::optional<CartingBillRecord> readCartingBill(Connection& cn, int id, QString* error)
{
    // Has to be called straight after the failing step, since the text is the connection's own at
    // that moment.
    const auto failed = [&]() -> std::optional<CartingBillRecord> {
        if (error)
            *error = cn.errorText();
        return std::nullopt;
    };
    bool ok = false;
    const std::optional<older::CartingBill> bill = older::cartingBill(cn, id, &ok);
    if (!ok)
        return failed();
    // No such bill is not a failure: *error stays untouched, so the caller can tell it from a
    // failed read.
    if (!bill)
        return std::nullopt;
    CartingBillRecord r;
    r.invoiceNo = bill->invno;
    r.date = bill->date;
    r.fromDate = bill->fDate;
    r.toDate = bill->tDate;
    r.place = bill->place;
    r.bamt = bill->bamt;
    r.otherDesc = bill->othD;
    r.otherAmt = bill->othA;
    r.igstAmt = bill->igstA;
    r.sgstAmt = bill->sgstA;
    r.cgstAmt = bill->cgstA;
    r.roundOff = bill->round;
    r.amount = bill->amount;
    // Bounded by both arrays, so a difference in their sizes cannot run past either end.
    for (std::size_t i = 0; i < bill->taxSlots.size() && i < r.taxSlots.size(); ++i) {
        const older::TaxSlot& s = bill->taxSlots[i];
        r.taxSlots[i] = {s.vatOn, s.vatP, s.vatA, s.aVatP, s.aVatA};
    }
    QList<older::CartingLine> lines;
    if (!older::cartingLines(cn, bill->id, &lines))
        return failed();
    for (const older::CartingLine& l : lines) {
        CartingLine c;
        c.item = l.iname;
        c.site = l.site;
        c.trips = l.trip;
        c.qty = l.qty;
        // An empty unit code counts as none: the quantity is tons.
        if (!l.ratePer.isEmpty())
            c.ratePer = l.ratePer;
        c.rate = l.rate;
        c.rateWithTax = l.rate1;
        c.amount = l.iamt;
        c.sgstP = l.taxP;
        c.cgstP = l.tax1P;
        c.igstP = l.tax2P;
        r.lines.push_back(c);
    }
    // The party, its state, the tax type and the terms as printed: a bill
    // whose any of them could not be read is not printed without it.
    const std::optional<older::Party> p = older::party(cn, bill->pcode, &ok);
    if (!ok)
        return failed();
    // A missing party row leaves r.party empty; a party whose state code has no row is kept with
    // empty state texts.
    if (p) {
        CartingParty party{p->name, p->add1, p->add2, p->add3, {}, {}, p->gstNo, p->panNo};
        QSqlQuery st = cn.query(QStringLiteral("SELECT Name, StateNo FROM StateMast WHERE Id = ?"), {p->stateCode}, &ok);
        if (!ok)
            return failed();
        if (st.next()) {
            party.state = st.value(0).toString();
            party.stateNo = st.value(1).toString();
        }
        r.party = party;
    }
    QSqlQuery t = cn.query(QStringLiteral("SELECT Tname, vatyn, HSNCODE FROM GstTypeC WHERE Type = ?"), {bill->type}, &ok);
    if (!ok)
        return failed();
    // taxTypeFound is set only here, so that a missing tax type row can be told from one with
    // empty values. Any nonzero vatyn makes the bill intra-state; null reads as 0.
    if (t.next()) {
        r.taxTypeFound = true;
        r.taxTypeName = t.value(0).toString();
        r.intraState = t.value(1).toInt() != 0;
        r.hsnCode = t.value(2).toString();
    }
    if (!cartingTerms(cn, &r.terms))
        return failed();
    return r;
}

} // namespace invoices
