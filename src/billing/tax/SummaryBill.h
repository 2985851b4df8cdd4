#pragma once
// The arithmetic of the bills taxed through the GST summary, the cash bills
// and the carting bills: line amounts, the total, discount and royalty, the
// taxable value, the GST of each rate of the master, and the round-off to
// whole rupees. A line whose percentage matches no GST rate of the master,
// or more than one, is refused: its GST would otherwise be lost or counted
// twice.
#include "GstSummary.h"
#include "TaxTypes.h"

#include <QString>
#include <vector>

namespace billtax {

// A line of such a bill: quantity, amount and its three percentages.
struct SummaryLine {
    Decimal qty;
    Decimal amount;
    Decimal sgstP, cgstP, igstP;
};

struct SummaryTotalsInput {
    std::vector<SummaryLine> lines;
    bool intraState = false; // lines match the GST rates by SGST, else by IGST
    Decimal discountP;       // on the total (cash bills)
    Decimal royaltyPerTon;   // on the total tons (cash bills)
    Decimal freight;         // typed amounts added to the taxable value
    Decimal other;
    Decimal royaltyGst;      // amounts added to the bill, not taxed (cash bills)
    Decimal dmf;
};

struct SummaryTotals {
    QString refusal;
    Decimal totalQty; // sum of the line quantities
    Decimal total;    // sum of the line amounts, paise
    Decimal discount; // total x discount % / 100, paise
    Decimal royalty;  // total tons x royalty per ton, paise
    Decimal taxable;  // total - discount + freight + royalty + other
    GstSummary gst;   // one row per GST rate; the bill's SGST, CGST and IGST
    Decimal net;      // taxable + GST on royalty + DMF + the three taxes
    Decimal roundOff; // to whole rupees, half to the even rupee
    Decimal billAmt;  // net + round-off
    bool ok() const { return refusal.isEmpty(); }
};

// Typed amounts (freight, other, GST on royalty, DMF) are taken to paise
// first, so the bill amount is the sum of the parts it shows.
SummaryTotals SummaryTotalsOf(const SummaryTotalsInput& in, const std::vector<GstRate>& rates);

// A carting line: the rate without GST of a rate with GST at the line's
// three percentages (paise), and its amount by quantity or by trips.
struct CartingLine {
    Decimal rateWithoutGst;
    Decimal amount;
};
CartingLine CartingLineOf(const Decimal& rateWithGst, const Decimal& qtyOrTrips, const TaxPercents& tax);

// A carting line as stored. The carting bill generation keeps no rate with
// GST on its lines, only the rate without GST and the amount, that rate
// times the quantity; such a line is billed on its own figures, which no
// tax type or rate with GST of the entry gave.
struct StoredCartingLine {
    Decimal trips, qty;
    Decimal rateWithGst, rate, amount;
    TaxPercents tax;
};
// No rate with GST stored, yet a rate or an amount: the line's own figures.
bool HasOwnFigures(const StoredCartingLine& l);
// The rate with GST shown for a line: the stored one; for a line of its own
// figures, its rate with its own percentages added (paise), so the rate
// itself for a line without tax.
Decimal ShownRateWithGst(const StoredCartingLine& l);
// The count a line's amount is its rate times: the one whose product comes
// nearer to the amount; Either when both come as near (equal counts, no rate).
enum class CartingBasis { Either, Trips, Quantity };
CartingBasis BasisOf(const StoredCartingLine& l);
// A line of its own figures at another count: its own rate, as stored (to
// the thousandth), times the count, in paise.
Decimal OwnRateAmount(const Decimal& rate, const Decimal& count);
// A bill charges its lines' SGST and CGST within the state, their IGST
// otherwise; a line of its own figures whose own GST is of the other kind
// would lose it. The refusal of line n, or empty.
QString OwnGstRefusal(const TaxPercents& own, bool intraState, int n);

// The pass list of cash bill generation: the amount of a weight at a rate,
// and the rate of an amount over a weight (0 when there is no weight).
Decimal PassAmount(const Decimal& weight, const Decimal& rate);
Decimal PassRate(const Decimal& weight, const Decimal& amount);

} // namespace billtax
