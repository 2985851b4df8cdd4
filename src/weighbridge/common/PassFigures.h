#pragma once
// The arithmetic of a weighing: net weight and tons from the two weights. No
// widgets.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace passes {

// Net weight and tons from the gross and tare boxes (their numeric values).
// A net of 0 leaves the tons as they were (tons is nullopt then); a tare
// taken before the gross gives a negative net and negative tons.
struct WeightFigures {
    Decimal net;
    std::optional<Decimal> tons; // net / 1000 to three decimals
};
WeightFigures weightFigures(const QString& gross, const QString& tare);

// The two weighings of a truck as a pass row keeps them.
struct PassWeights {
    Decimal gross, tare, net, netTon, passTon;
    QDate gwDate;
    QString gwTime;
    QDate twDate;
    QString twTime;
};

// Net kilograms as metric tons, three decimals.
Decimal tonsOf(const Decimal& netKg);

} // namespace passes
