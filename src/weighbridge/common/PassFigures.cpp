/*
 * Derives net weight and tons from two weighings, with zeros while just one of them is above zero.
 */
#include "PassFigures.h"

#include "core/routines/Numbers.h"

namespace passes {

Decimal tonsOf(const Decimal& netKg) { return (netKg / Decimal(1000)).round(3); }

bool oneWeightOnly(const Decimal& gross, const Decimal& tare) { return (gross <= Decimal(0)) != (tare <= Decimal(0)); }

WeightFigures weightFigures(const QString& gross, const QString& tare)
{
    WeightFigures f;
    if (oneWeightOnly(ValDec(gross), ValDec(tare))) {
        f.tons = Decimal();
        return f;
    }
    // Gross 15250 and tare 5000 give net 10250 and 10.25 tons; two empty boxes give net 0 and
    // unset tons.
    f.net = ValDec(gross) - ValDec(tare);
    if (!f.net.isZero())
        f.tons = tonsOf(f.net);
    return f;
}

PassWeights PassWeights::stored() const
{
    PassWeights w = *this;
    if (oneWeightOnly(gross, tare))
        w.net = w.netTon = w.passTon = Decimal();
    return w;
}

} // namespace passes
