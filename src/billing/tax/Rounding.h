#pragma once
// The rounding steps of bill arithmetic, each named after what it makes.
// A figure kept as a box or a column shows it (tons, rates, amounts,
// percentages) is rounded halves away from zero, as a picture format writes
// it; a figure taken to whole rupees, or "rounded to n decimals" in the
// e-invoice data, rounds halves to the even digit. Figures between the steps
// keep the six decimals of Decimal.
#include "core/routines/Decimal.h"

namespace billtax {

// Tons and quantities: three decimals ("######0.000").
inline Decimal ToTons(const Decimal& v) { return v.round(3, RoundMode::HalfAwayFromZero); }
// The basic rate of a material line: three decimals ("###0.000").
inline Decimal ToRate(const Decimal& v) { return v.round(3, RoundMode::HalfAwayFromZero); }
// Rupees and paise: two decimals ("######0.00").
inline Decimal ToPaise(const Decimal& v) { return v.round(2, RoundMode::HalfAwayFromZero); }
// A percentage as the bill shows and stores it: two decimals ("######0.00").
inline Decimal ToPercent(const Decimal& v) { return v.round(2, RoundMode::HalfAwayFromZero); }
// Whole rupees, half to the even rupee: 234.50 gives 234, 235.50 gives 236.
inline Decimal ToWholeRupees(const Decimal& v) { return v.round(0, RoundMode::HalfEven); }
// The round-off of a subtotal: what takes it to whole rupees, in paise.
inline Decimal RoundOffOf(const Decimal& subtotal) { return ToPaise(ToWholeRupees(subtotal) - subtotal); }
// "Rounded to n decimals" of the e-invoice data: half to even (0.125 gives 0.12).
inline Decimal ToEven(const Decimal& v, int places) { return v.round(places, RoundMode::HalfEven); }

} // namespace billtax
