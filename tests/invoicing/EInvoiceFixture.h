#pragma once
// A quarry company in Gujarat with complete masters, two parties (one in its
// state, one in Maharashtra), three materials, and bills whose figures come
// from the bill arithmetic as bill generation stores them.
#include "billing/tax/SaleBill.h"
#include "invoicing/einvoice/EInvoiceMapper.h"

#include <QDate>

namespace fixture {

inline Decimal dec(const char* s) { return Decimal::fromText(QString::fromUtf8(s)); }

inline einvoice::SellerSource seller()
{
    einvoice::SellerSource s;
    s.gstNo = "24AAFCS1234K1ZI";
    s.name = "Shree Ambika Stone Crusher";
    s.add1 = "Survey No 112, Idar Highway";
    s.add2 = "";
    s.loc = "Himatnagar";
    s.pin = "383001";
    s.state = "Gujarat";
    s.phone = "9876543210";
    s.email = "office@ambikastone.in";
    s.stateCode = "24";
    return s;
}

inline einvoice::PartySource partyInState()
{
    einvoice::PartySource p;
    p.gstin = "24AABCR5678M1ZV";
    p.name = "Rudra Infra Projects";
    p.stateNo = "24";
    p.add1 = "12 Sardar Patel Ring Road";
    p.add2 = "Opp. Water Tank";
    p.city = "Ahmedabad";
    p.pinCode = "380054";
    p.phoneNo = "9825012345";
    p.email = "accounts@rudrainfra.in";
    p.stateName = "Gujarat";
    return p;
}

// No second address line, phone or e-mail.
inline einvoice::PartySource partyOtherState()
{
    einvoice::PartySource p;
    p.gstin = "27AADCP4321L1ZD";
    p.name = "Patil Road Builders";
    p.stateNo = "27";
    p.add1 = "Plot 7, MIDC Satpur";
    p.city = "Nashik";
    p.pinCode = "422007";
    p.stateName = "Maharashtra";
    return p;
}

// An item group of the bill's lines; name, HSN and GST % from the material
// master.
inline einvoice::ItemGroupSource group(const QString& item, const char* qty, const char* amount,
                                       const QString& unit = {})
{
    einvoice::ItemGroupSource g;
    g.name = item;
    g.hsnCode = item == "Grit" ? "25171020" : item == "Stone Dust" ? "25171090" : "25171010";
    g.gstP = dec("5");
    g.unit = unit;
    g.qty = dec(qty);
    g.amount = dec(amount);
    return g;
}

struct Taxes {
    bool interState = false; // IGST 5 %, else CGST and SGST 2.5 % each
    const char* royaltyPerTon = "50";
    const char* tcsP = "0";
};

// A bill of the groups, its totals worked out as bill generation does.
inline einvoice::BillSource bill(const QString& no, const QDate& date, const std::optional<einvoice::PartySource>& party,
                                 const std::vector<einvoice::ItemGroupSource>& groups, const Taxes& taxes = {})
{
    billtax::SaleTotalsInput in;
    for (const auto& g : groups)
        in.lines.push_back({g.qty, g.amount});
    in.royaltyRate = dec(taxes.royaltyPerTon);
    if (taxes.interState) {
        in.igstP = dec("5");
    } else {
        in.sgstP = dec("2.5");
        in.cgstP = dec("2.5");
    }
    in.tcsP = dec(taxes.tcsP);
    const billtax::SaleTotals t = billtax::SaleTotalsOf(in);

    einvoice::BillSource b;
    b.invoiceNo = no;
    b.date = date;
    b.taxableAmt = t.taxableAmt;
    b.totalAmt = t.totalAmt;
    b.igstAmt = t.igstAmt;
    b.cgstAmt = t.cgstAmt;
    b.sgstAmt = t.sgstAmt;
    b.tcsAmt = t.tcsAmt;
    b.roundOffAmt = t.roundOff;
    b.billAmt = t.billAmt;
    b.party = party;
    b.groups = groups;
    return b;
}

// A bill of two materials (the first summed over two lines):
// the complete fixture most tests start from.
inline einvoice::BillSource completeBill(const QString& no = "SB00012")
{
    return bill(no, QDate(2024, 4, 15), partyInState(),
                {group("Metal 20 mm", "18.450", "9225.00"), group("Grit", "6.200", "2480.00", "TON")});
}

} // namespace fixture
