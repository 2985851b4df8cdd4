#pragma once
// The arithmetic of a weighing: net weight and tons from the two weights. No
// widgets.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace passes {

// Net weight and tons from the gross and tare boxes (their numeric values).
// A weighing with one weight (the other 0 or empty: the tare taken before
// the gross, or a gross without its tare) has no net yet: net and tons are
// 0 until the second weight. With both weights a net of 0 leaves the tons as
// they were (tons is nullopt then).
struct WeightFigures {
    Decimal net;
    std::optional<Decimal> tons; // net / 1000 to three decimals
};
WeightFigures weightFigures(const QString& gross, const QString& tare);

// Only one of the two weights taken.
bool oneWeightOnly(const Decimal& gross, const Decimal& tare);

// The two weighings of a truck as a pass row keeps them.
struct PassWeights {
    Decimal gross, tare, net, netTon, passTon;
    QDate gwDate;
    QString gwTime;
    QDate twDate;
    QString twTime;

    // As a row stores them: with one weight only, no net and no tons (net,
    // net tons and pass tons 0), whatever the boxes showed.
    PassWeights stored() const;
};

// Net kilograms as metric tons, three decimals.
Decimal tonsOf(const Decimal& netKg);

} // namespace passes
