/*
 * Builds a BillSource from an older-set sale in steps: the sale by its number, its TCS, the party
 * with its state, then the lines with their materials. A failed query anywhere discards what was
 * gathered and returns nullopt with the connection's message. A number without a bill also returns
 * nullopt but leaves *error as it was, which is how a caller tells the two apart.
 */
#include "OlderBillSource.h"

#include "core/older/OlderMasters.h"
#include "core/older/OlderSales.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace einvoice {

std::optional<BillSource> ReadOlderBill(Connection& cn, const QString& invoiceNo, QString* error)
{
    const auto failed = [&]() -> std::optional<BillSource> {
        if (error)
            *error = cn.errorText();
        return std::nullopt;
    };
    QList<older::OlderSale> bills;
    if (!older::olderSalesNumbered(cn, QStringLiteral("SALE"), invoiceNo, &bills))
        return failed();
    if (bills.isEmpty())
        return std::nullopt;
    // Several sales may carry the number; the last one listed is taken. The empty list has
    // returned above, as last() needs an element.
    const older::OlderSale& s = bills.last();
    BillSource b;
    b.invoiceNo = s.invno;
    b.date = s.date;
    b.totalAmt = s.bamt;
    b.taxableAmt = s.vatOn;
    b.sgstAmt = s.sgstA;
    b.cgstAmt = s.cgstA;
    b.igstAmt = s.igstA;
    b.roundOffAmt = s.round;
    b.billAmt = s.amount;
    b.transport = s.transport;
    b.vehicleNo = s.vehNo;
    bool ok = false;
    b.tcsAmt = Decimal::fromVariant(cn.scalar(QStringLiteral("SELECT Tcs_A FROM Sale WHERE Id = ?"), {s.id}, &ok));
    if (!ok)
        return failed();
    // A party that is not found while ok stays true is no failure: the bill goes on without one. A
    // missing state row likewise leaves the two state fields blank.
    if (const std::optional<older::Party> p = older::party(cn, s.pcode, &ok)) {
        PartySource party;
        party.gstin = p->gstNo;
        party.name = p->name;
        party.add1 = p->add1;
        party.add2 = p->add2;
        party.city = p->ctName;
        party.pinCode = p->pinCode;
        party.phoneNo = p->phone;
        QSqlQuery st = cn.query(QStringLiteral("SELECT Name, StateNo FROM StateMast WHERE Id = ?"), {p->stateCode}, &ok);
        if (!ok)
            return failed();
        if (st.next()) {
            party.stateName = st.value(0).toString();
            party.stateNo = st.value(1).toString();
        }
        b.party = party;
    } else if (!ok) {
        return failed();
    }
    QList<older::IledLine> lines;
    if (!older::iledLines(cn, s.dbc, s.id, &lines))
        return failed();
    for (const older::IledLine& l : lines) {
        ItemGroupSource g;
        const std::optional<older::Item> item = older::item(cn, l.icode, &ok);
        if (!ok)
            return failed();
        // A line whose material is gone still becomes a group, with blank name, HSN code and unit
        // but its own figures. Lines are not merged here: three lines give three groups.
        if (item) {
            g.name = item->name;
            g.hsnCode = item->hsnCode;
            g.unit = item->unit;
            g.gstP = item->gstP;
        }
        g.qty = l.qty;
        g.amount = l.iamt;
        g.rate = l.rate;
        g.ownRates = true;
        g.sgstP = l.taxP;
        g.cgstP = l.tax1P;
        g.igstP = l.tax2P;
        b.groups.push_back(g);
    }
    return b;
}

} // namespace einvoice
