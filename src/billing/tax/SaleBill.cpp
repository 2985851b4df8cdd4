/*
 * Prices a sales bill from tax-inclusive rates. SaleBillOf stops at a refused tax type, otherwise
 * sends each challan through MaterialLineOf and passes the rounded quantities and amounts to
 * SaleTotalsOf. The steps there must keep their order, since each figure is built on the rounded
 * ones before it.
 */
#include "SaleBill.h"

#include "Rounding.h"
#include "core/routines/Words.h"

namespace billtax {

namespace {
const Decimal kHundred(100);

// Percent of an amount, in paise.
Decimal percentOf(const Decimal& amount, const Decimal& percent) { return ToPaise(amount * percent / kHundred); }
} // namespace

Decimal LineAmount(const Decimal& qty, const Decimal& rateWithoutTax) { return ToPaise(qty * rateWithoutTax); }

MaterialLine MaterialLineOf(const Decimal& qty, const Decimal& rateWithTax, const TaxPercents& tax,
                            const Decimal& royaltyPerTon)
{
    MaterialLine l;
    l.qty = ToTons(qty);
    l.rateWithTax = rateWithTax;
    l.zeroRate = rateWithTax.isZero();
    // Leaving here keeps the royalty from being taken out of 0, which would make the rate
    // negative.
    if (l.zeroRate)
        return l;
    // g is never below 0 in accepted percentages, so 100 + g is at least 100.
    const Decimal divisor = kHundred + tax.gstP;
    // The assertion vanishes in release builds, so the condition below repeats the test before
    // dividing.
    Q_ASSERT(divisor > Decimal(0));
    if (tax.chargesGst && divisor > Decimal(0))
        l.gstPart = rateWithTax * tax.gstP / divisor;
    // With R 105, GST 5 % and royalty 10, the GST part is 5 and the basic rate 90; 2 tons cost
    // 180.
    l.rateWithoutTax = ToRate(rateWithTax - l.gstPart - royaltyPerTon);
    l.amount = LineAmount(l.qty, l.rateWithoutTax);
    return l;
}

SaleTotals SaleTotalsOf(const SaleTotalsInput& in)
{
    SaleTotals t;
    t.trips = int(in.lines.size());
    for (const QtyAmount& l : in.lines) {
        t.totalTon += l.qty;
        t.totalAmt += l.amount;
    }
    t.totalTon = ToTons(t.totalTon);
    t.totalAmt = ToPaise(t.totalAmt);
    // Puts back the royalty taken out of each rate. For those 2 tons, 180 + 20 is 200 taxable, and
    // 5 % GST brings it to 210, which is 2 x 105.
    t.royaltyAmt = ToPaise(t.totalTon * in.royaltyRate);
    t.taxableAmt = t.totalAmt + t.royaltyAmt;
    t.sgstAmt = percentOf(t.taxableAmt, in.sgstP);
    t.cgstAmt = percentOf(t.taxableAmt, in.cgstP);
    t.igstAmt = percentOf(t.taxableAmt, in.igstP);
    t.subtotal = t.taxableAmt + t.sgstAmt + t.cgstAmt + t.igstAmt;
    t.tcsAmt = percentOf(t.subtotal, in.tcsP);
    t.beforeRoundOff = t.subtotal + t.tcsAmt;
    // 210.75 gives a round-off of 0.25 and a bill of 211.
    t.roundOff = RoundOffOf(t.beforeRoundOff);
    t.billAmt = t.beforeRoundOff + t.roundOff;
    t.billAmtInWords = AmountInWords(t.billAmt);
    return t;
}

bool AddsUp(const SaleTotals& t)
{
    return t.taxableAmt == t.totalAmt + t.royaltyAmt
        && t.billAmt == t.taxableAmt + t.sgstAmt + t.cgstAmt + t.igstAmt + t.tcsAmt + t.roundOff
        && t.billAmt == t.billAmt.truncated();
}

SaleBill SaleBillOf(const std::vector<ChallanRate>& challans, const TaxPercents& tax, const Decimal& royaltyPerTon,
                    const Decimal& tcsP)
{
    SaleBill b;
    b.refusal = tax.refusal;
    if (!b.ok())
        return b;
    SaleTotalsInput in{{}, royaltyPerTon, tax.sgstP, tax.cgstP, tax.igstP, tcsP};
    for (const ChallanRate& c : challans) {
        b.lines.push_back(MaterialLineOf(c.qty, c.rateWithTax, tax, royaltyPerTon));
        // Once set, the flag stays set. The line is still kept, so its tons count in the totals.
        b.rateProblem = b.rateProblem || b.lines.back().zeroRate;
        in.lines.push_back({b.lines.back().qty, b.lines.back().amount});
    }
    b.totals = SaleTotalsOf(in);
    b.lineVat = HalfGstPercent(tax);
    return b;
}

} // namespace billtax
