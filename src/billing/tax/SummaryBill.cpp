/*
 * Totals the bills taxed through the GST summary and converts carting and pass rates.
 * SummaryTotalsOf first has unmatchedLine check the lines against the rates, because
 * ComputeGstSummary itself skips an unmatched item silently and charges an item again for a
 * repeated rate. The carting functions work on single lines: CartingLineOf takes GST out of a
 * rate, ShownRateWithGst adds it back for lines stored without one. They hold no state, and
 * rounding to paise is part of their results.
 */
#include "SummaryBill.h"

#include "Rounding.h"
#include "core/routines/Numbers.h"

namespace billtax {

namespace {
const Decimal kHundred(100);

// The refusal of the first taxed line that no GST rate of the master carries,
// or more than one; empty when each taxed line has its one rate.
QString unmatchedLine(const SummaryTotalsInput& in, const std::vector<GstRate>& rates)
{
    for (size_t i = 0; i < in.lines.size(); ++i) {
        const SummaryLine& l = in.lines[i];
        const Decimal percent = in.intraState ? l.sgstP : l.igstP;
        // Within the state either SGST or CGST makes a line taxed; otherwise only IGST counts.
        const bool taxed = in.intraState ? !(l.sgstP.isZero() && l.cgstP.isZero()) : !l.igstP.isZero();
        // A line with no amount gets no share of the taxable value, so its rate need not be in the
        // master.
        if (!taxed || l.amount.isZero())
            continue;
        // Rates are counted rather than just found: a 9 % rate held twice would charge the line's
        // GST twice.
        int matches = 0;
        for (const GstRate& r : rates)
            matches += (in.intraState ? r.sgstP : r.gstP) == percent ? 1 : 0;
        if (matches == 1)
            continue;
        const QString what = in.intraState ? QStringLiteral("SGST") : QStringLiteral("IGST");
        return matches == 0 ? QStringLiteral("Line %1: the %2 rate %3 % is not in the GST master, so its GST "
                                             "cannot be charged. Add the rate there first.")
                                  .arg(i + 1)
                                  .arg(what, FormatAmount(percent))
                            : QStringLiteral("Line %1: the %2 rate %3 % is in the GST master %4 times, so its GST "
                                             "would be charged more than once. Keep one row of it.")
                                  .arg(i + 1)
                                  .arg(what, FormatAmount(percent))
                                  .arg(matches);
    }
    return {};
}
} // namespace

SummaryTotals SummaryTotalsOf(const SummaryTotalsInput& in, const std::vector<GstRate>& rates)
{
    SummaryTotals t;
    // On a refusal the figures all stay zero, so callers must test ok() before using them.
    t.refusal = unmatchedLine(in, rates);
    if (!t.ok())
        return t;
    for (const SummaryLine& l : in.lines) {
        t.totalQty += l.qty;
        t.total += l.amount;
    }
    t.total = ToPaise(t.total);
    t.discount = ToPaise(t.total * in.discountP / kHundred);
    t.royalty = ToPaise(t.totalQty * in.royaltyPerTon);
    // A total of 1000 with discount 100, freight 50 and royalty 20 gives 970 taxable.
    t.taxable = t.total - t.discount + ToPaise(in.freight) + t.royalty + ToPaise(in.other);

    std::vector<GstItem> items;
    items.reserve(in.lines.size());
    for (const SummaryLine& l : in.lines)
        items.push_back({l.amount, l.sgstP, l.cgstP, l.igstP});
    // Spreads the discount and charges over the lines: with 970 taxable on a total of 1000, a line
    // of 600 is taxed on 582.
    t.gst = ComputeGstSummary(rates, items, in.intraState, t.total, t.taxable);

    t.net = t.taxable + ToPaise(in.royaltyGst) + ToPaise(in.dmf) + t.gst.sgst + t.gst.cgst + t.gst.igst;
    t.roundOff = RoundOffOf(t.net);
    t.billAmt = t.net + t.roundOff;
    return t;
}

CartingLine CartingLineOf(const Decimal& rateWithGst, const Decimal& qtyOrTrips, const TaxPercents& tax)
{
    // A rate of 118 at 9 + 9 % holds 118 x 18 / 118 = 18 of GST, leaving 100; three trips then
    // cost 300.
    const Decimal percent = tax.sgstP + tax.cgstP + tax.igstP;
    const Decimal divisor = kHundred + percent;
    CartingLine l;
    // Accepted percentages are never below 0, so the divisor is at least 100.
    l.rateWithoutGst = divisor > Decimal(0) ? ToPaise(rateWithGst - rateWithGst * percent / divisor)
                                            : ToPaise(rateWithGst);
    l.amount = ToPaise(qtyOrTrips * l.rateWithoutGst);
    return l;
}

bool HasOwnFigures(const StoredCartingLine& l)
{
    // A line with rate and amount both zero is an empty line, not one of its own figures.
    return l.rateWithGst.isZero() && !(l.rate.isZero() && l.amount.isZero());
}

Decimal ShownRateWithGst(const StoredCartingLine& l)
{
    if (!HasOwnFigures(l))
        return l.rateWithGst;
    const Decimal percent = l.tax.sgstP + l.tax.cgstP + l.tax.igstP;
    // Adds GST on top of the rate, the reverse of CartingLineOf: 100 at 9 + 9 % shows 118.
    return ToPaise(l.rate + l.rate * percent / kHundred);
}

CartingBasis BasisOf(const StoredCartingLine& l)
{
    // Nearness is compared, not equality, because an amount in paise can differ from the exact
    // product: 2 x 33.333 is 66.666, stored as 66.67.
    const Decimal byTrips = (l.trips * l.rate - l.amount).abs();
    const Decimal byQty = (l.qty * l.rate - l.amount).abs();
    if (byTrips < byQty)
        return CartingBasis::Trips;
    return byQty < byTrips ? CartingBasis::Quantity : CartingBasis::Either;
}

Decimal OwnRateAmount(const Decimal& rate, const Decimal& count) { return ToPaise(count * rate); }

QString OwnGstRefusal(const TaxPercents& own, bool intraState, int n)
{
    const bool lost = intraState ? !own.igstP.isZero() : !(own.sgstP.isZero() && own.cgstP.isZero());
    if (!lost)
        return {};
    // QString::arg replaces both places of %2, so the kind of GST is given once.
    return QStringLiteral("Line %1 carries its own %2, which this tax type does not charge, so its GST would be "
                          "lost. Choose a tax type that charges %2, or type the line's rate with GST again.")
        .arg(n)
        .arg(intraState ? QStringLiteral("IGST") : QStringLiteral("SGST and CGST"));
}

Decimal PassAmount(const Decimal& weight, const Decimal& rate) { return ToPaise(weight * rate); }

Decimal PassRate(const Decimal& weight, const Decimal& amount)
{
    // The rounded rate may not lead back to the amount: 100 over 3 gives 33.33, and PassAmount
    // then gives 99.99.
    return weight.isZero() ? Decimal() : ToPaise(amount / weight);
}

} // namespace billtax
