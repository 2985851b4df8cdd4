#pragma once
// The arithmetic of a GST sales bill of material, the same for a bill typed
// line by line and a bill generated from challans, so the same challans
// always cost the same: the rate without tax of each line, the line amounts,
// and the bill totals with royalty, GST, TCS and the round-off to whole
// rupees. Every figure is worked out from parts already taken to paise, so a
// bill amount is a whole number of rupees and the sum of its printed parts.
#include "TaxTypes.h"

#include <QString>
#include <vector>

namespace billtax {

// One material line: quantity and rate with tax in, every figure out.
struct MaterialLine {
    Decimal qty;            // tons, three decimals
    Decimal rateWithTax;    // R: GST and royalty included
    Decimal gstPart;        // R x g / (100 + g); 0 when the type charges no GST
    Decimal rateWithoutTax; // B = R - GST part - royalty per ton, three decimals
    Decimal amount;         // qty x B, in paise
    bool zeroRate = false;  // R is 0: no price to take anything out of, so B = 0
};

// The royalty per ton is always taken out of the rate, with or without GST:
// the bill adds the royalty back as a part of its own.
MaterialLine MaterialLineOf(const Decimal& qty, const Decimal& rateWithTax, const TaxPercents& tax,
                            const Decimal& royaltyPerTon);

// A line's amount from its quantity and its basic rate as shown.
Decimal LineAmount(const Decimal& qty, const Decimal& rateWithoutTax);

struct QtyAmount {
    Decimal qty;
    Decimal amount;
};

struct SaleTotalsInput {
    std::vector<QtyAmount> lines;
    Decimal royaltyRate; // per ton
    Decimal sgstP, cgstP, igstP;
    Decimal tcsP;
};

// The header figures of a bill, in the order they are worked out.
struct SaleTotals {
    int trips = 0;           // number of lines
    Decimal totalTon;        // sum of quantities, tons
    Decimal totalAmt;        // sum of line amounts, paise
    Decimal royaltyAmt;      // totalTon x royalty rate, paise
    Decimal taxableAmt;      // totalAmt + royaltyAmt
    Decimal sgstAmt;         // taxable x SGST % / 100, paise
    Decimal cgstAmt;         // the same with CGST %
    Decimal igstAmt;         // the same with IGST %
    Decimal subtotal;        // taxable + the three taxes
    Decimal tcsAmt;          // subtotal x TCS % / 100, paise
    Decimal beforeRoundOff;  // subtotal + TCS
    Decimal roundOff;        // to whole rupees, half to the even rupee
    Decimal billAmt;         // beforeRoundOff + roundOff
    QString billAmtInWords;  // AmountInWords of the bill amount
};

SaleTotals SaleTotalsOf(const SaleTotalsInput& in);

// The figures hang together: taxable = total + royalty, bill amount = taxable
// + taxes + TCS + round-off, and the bill amount is whole rupees.
bool AddsUp(const SaleTotals& t);

// A bill made of challans (quantity, rate with tax), all at one tax type,
// without TCS unless given.
struct ChallanRate {
    Decimal qty;
    Decimal rateWithTax;
};

struct SaleBill {
    QString refusal; // the tax type's; nothing else is worked out then
    std::vector<MaterialLine> lines;
    SaleTotals totals;
    Decimal lineVat;          // Vat and AddiVat of every line
    bool rateProblem = false; // a line had no rate with tax
    bool ok() const { return refusal.isEmpty(); }
};

SaleBill SaleBillOf(const std::vector<ChallanRate>& challans, const TaxPercents& tax, const Decimal& royaltyPerTon,
                    const Decimal& tcsP = Decimal());

} // namespace billtax
