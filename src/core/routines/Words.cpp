/*
 * Spells a rupee amount by cutting the whole number into crore, lakh, thousand, hundred and a last
 * pair of digits, and looking the words up in two fixed tables. AmountInWords rounds the amount
 * and takes off the sign, wholeWords joins the groups, and pair spells the two-digit ones. Groups
 * that are zero are left out.
 */
#include "Words.h"

#include <array>

namespace {
const std::array<const char*, 20> kUnits = {
    "",        "One",     "Two",       "Three",    "Four",    "Five",    "Six",
    "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",  "Twelve",  "Thirteen",
    "Forteen", "Fifteen", "Sixteen",   "Seventeen", "Eighteen", "Ninteen"};
const std::array<const char*, 10> kTens = {"",      "Ten",   "Twenty",  "Thirty", "Fourty",
                                           "Fifty", "Sixty", "Seventy", "Eighty", "Ninty"};

QString units(qint64 n) { return QLatin1String(kUnits[size_t(n)]); }

// A pair of digits: above 19 the tens word and the units word (empty for 0,
// which leaves two spaces before what follows); 1 to 19 one word.
QString pair(qint64 n, bool leadingSpace)
{
    if (n > 19)
        return QLatin1Char(' ') + QLatin1String(kTens[size_t(n / 10)]) + QLatin1Char(' ') + units(n % 10);
    return (leadingSpace ? QStringLiteral(" ") : QString()) + units(n);
}

// The words of a whole number of rupees, without " Only".
QString wholeWords(qint64 rupees)
{
    // 12345678 splits into crore 1, lakh 23, thousand 45, hundred 6 and last 78.
    const qint64 crore = rupees / 10000000;
    const qint64 lakh = rupees / 100000 % 100;
    const qint64 thousand = rupees / 1000 % 100;
    const qint64 hundred = rupees / 100 % 10;
    const qint64 last = rupees % 100;
    QString s;
    // A count of 100 crores or more is too large for pair, whose tens table ends at 90, so it is
    // spelled by recursion.
    if (crore > 99)
        s += wholeWords(crore) + QStringLiteral(" Crore");
    else if (crore > 0)
        s += pair(crore, false) + QStringLiteral(" Crore");
    if (lakh > 0)
        s += pair(lakh, true) + QStringLiteral(" Lakhs");
    if (thousand > 0)
        s += pair(thousand, true) + QStringLiteral(" Thousand");
    if (hundred > 0)
        s += QLatin1Char(' ') + units(hundred) + QStringLiteral(" Hundred");
    if (last > 0)
        s += pair(last, true);
    return s;
}
} // namespace

QString AmountInWords(const Decimal& amount)
{
    if (amount.isZero())
        return {};
    const Decimal paise = amount.round(2, RoundMode::HalfAwayFromZero);
    const qint64 rupees = paise.abs().truncated().toInt();
    // -0.50 has no whole rupee left, so it gives " Only" without " Minus".
    const QString sign = paise.isNegative() && rupees > 0 ? QStringLiteral(" Minus") : QString();
    return sign + wholeWords(rupees) + QStringLiteral(" Only");
}
