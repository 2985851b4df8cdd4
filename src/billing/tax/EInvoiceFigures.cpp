/*
 * Works out the e-invoice figures of a bill from its stored totals and item groups. The
 * whole-rupee figures are set first and stand even when a refusal follows; the items are then
 * valued one by one, and a zero divisor leaves none.
 */
#include "EInvoiceFigures.h"

#include "Rounding.h"

namespace billtax {

EInvoiceFigures EInvoiceFiguresOf(const EInvoiceBill& bill, const std::vector<EInvoiceGroup>& groups)
{
    EInvoiceFigures f;
    f.othChrg = ToEven(bill.tcsAmt, 0);
    f.totInvVal = ToEven(bill.billAmt, 0);
    if (groups.empty())
        return f;
    if (bill.totalAmt.isZero()) {
        f.refusal = QStringLiteral("The bill's total amount is 0, so the taxable value of its items cannot be "
                                   "worked out.");
        return f;
    }
    const bool interState = bill.igstAmt > Decimal(0);
    for (size_t i = 0; i < groups.size(); ++i) {
        const EInvoiceGroup& g = groups[i];
        if (g.qty.isZero()) {
            f.refusal = QStringLiteral("Item %1 of the bill has quantity 0, so its unit price cannot be worked out.")
                            .arg(i + 1);
            // Groups valued before this one are dropped, so a refusal never comes with part of the
            // items.
            f.items.clear();
            return f;
        }
        EInvoiceItem it;
        // An amount of 400 in a total of 1000 with 1100 taxable gives 440.
        it.share = g.amount * bill.taxableAmt / bill.totalAmt;
        it.tax = g.gstP * it.share / Decimal(100);
        it.qty = ToTons(g.qty);
        // Rounding half away comes first: 2.345 gives 2.35, where half even alone would give 2.34.
        it.unitPrice = ToEven(ToPaise(it.share / g.qty), 2);
        it.assAmt = ToEven(it.share, 2);
        it.gstRt = ToEven(g.gstP, 2);
        if (interState) {
            it.igstAmt = ToEven(it.tax, 2);
        } else {
            it.cgstAmt = ToEven(it.tax / Decimal(2), 2);
            it.sgstAmt = it.cgstAmt;
        }
        it.totItemVal = ToEven(it.tax + it.share, 2);
        f.items.push_back(it);
    }
    return f;
}

} // namespace billtax
