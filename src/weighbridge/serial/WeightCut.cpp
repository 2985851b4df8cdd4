#include "WeightCut.h"

#include "routines/Numbers.h"

#include <algorithm>

std::optional<QString> cutWeight(const QString& received, const CutRule& rule)
{
    if (received.size() <= rule.resultLen)
        return std::nullopt;
    const qint64 length = qint64(rule.resultLen) - rule.less;
    if (rule.start < 1 || length < 0)
        return std::nullopt;
    QString w = received.mid(rule.start - 1, length); // empty when it starts beyond the end
    if (rule.reverse)
        std::reverse(w.begin(), w.end());
    return w;
}

qint64 capturedWeight(const QString& weightText)
{
    return ValDec(weightText).toInt(RoundMode::HalfAwayFromZero);
}
