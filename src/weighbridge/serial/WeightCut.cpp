/*
 * Turns an indicator frame into weight text and weight text into a number. frameWeight joins the
 * two halves: cutWeight takes characters by position without looking at them, then isWeightText
 * decides whether they read as a number.
 */
#include "WeightCut.h"

#include "core/routines/Numbers.h"

#include <algorithm>

std::optional<QString> cutWeight(const QString& received, const CutRule& rule)
{
    if (received.size() <= rule.resultLen)
        return std::nullopt;
    // Widened to qint64 because both settings may sit at the ends of int, where the subtraction
    // would overflow.
    const qint64 length = qint64(rule.resultLen) - rule.less;
    if (rule.start < 1 || length < 0)
        return std::nullopt;
    // With resultLen 8, less 1 and start 2, a frame of nine characters gives length 7: its
    // characters 2 to 8.
    QString w = received.mid(rule.start - 1, length); // empty when it starts beyond the end
    if (rule.reverse)
        std::reverse(w.begin(), w.end());
    return w;
}

bool isWeightText(const QString& cut)
{
    qsizetype i = 0;
    const qsizetype n = cut.size();
    auto blanks = [&] {
        while (i < n && cut.at(i) == QLatin1Char(' '))
            ++i;
    };
    blanks();
    if (i < n && (cut.at(i) == QLatin1Char('+') || cut.at(i) == QLatin1Char('-'))) {
        ++i;
        blanks();
    }
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = cut.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    blanks();
    // Anything left over refuses the cut: "1.2.3" stops at the second point, "12 5" at the 5.
    return digits > 0 && i == n;
}

std::optional<QString> frameWeight(const QString& frame, const CutRule& rule)
{
    std::optional<QString> w = cutWeight(frame, rule);
    if (w && !isWeightText(*w))
        return std::nullopt;
    return w;
}

qint64 capturedWeight(const QString& weightText)
{
    return ValDec(weightText).toInt(RoundMode::HalfAwayFromZero);
}
