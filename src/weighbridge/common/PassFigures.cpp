#include "PassFigures.h"

#include "core/routines/Numbers.h"

namespace passes {

Decimal tonsOf(const Decimal& netKg) { return (netKg / Decimal(1000)).round(3); }

WeightFigures weightFigures(const QString& gross, const QString& tare)
{
    WeightFigures f;
    f.net = ValDec(gross) - ValDec(tare);
    if (!f.net.isZero())
        f.tons = tonsOf(f.net);
    return f;
}

} // namespace passes
