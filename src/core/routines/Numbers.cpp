/*
 * Reads numbers out of free text and writes Decimal values through pictures. Val and ValInt both
 * work on the cleaned text of leadingNumberText, so they agree on where a number begins and ends.
 * Each Format overload ends in the Decimal one, which takes a short way for plain pictures and
 * otherwise builds the whole part, the decimals and the sign separately.
 */
#include "Numbers.h"

#include <limits>

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Narrower than QChar::isDigit, which accepts digits of other scripts; ValInt subtracts '0' from
// the character and needs this range.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
} // namespace

QString leadingNumberText(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && isBlank(text.at(i)))
        ++i;
    bool neg = false;
    // Blanks may also stand between the sign and the digits: "- 5" gives "-5".
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        neg = text.at(i) == QLatin1Char('-');
        ++i;
        while (i < n && isBlank(text.at(i)))
            ++i;
    }
    QString whole;
    while (i < n && isAsciiDigit(text.at(i)))
        whole += text.at(i++);
    QString frac;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(text.at(i)))
            frac += text.at(i++);
    }
    if (whole.isEmpty() && frac.isEmpty())
        return {};
    // Leading zeros add nothing; keep one digit before the point.
    int z = 0;
    // Stops one short of the end, so "007" becomes "7" while "000" keeps its last zero.
    while (z < whole.size() - 1 && whole.at(z) == QLatin1Char('0'))
        ++z;
    whole = whole.mid(z);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString out = whole;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    // The minus is kept only when some digit is not zero: "-0.00" gives "0.00".
    bool zero = true;
    for (QChar c : out)
        if (c.unicode() >= '1' && c.unicode() <= '9')
            zero = false;
    if (neg && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

double Val(const QString& text)
{
    const QString t = leadingNumberText(text);
    return t.isEmpty() ? 0.0 : t.toDouble();
}

qint64 ValInt(const QString& text)
{
    const QString t = leadingNumberText(text);
    const bool neg = t.startsWith(QLatin1Char('-'));
    qint64 v = 0;
    for (int i = neg ? 1 : 0; i < t.size() && isAsciiDigit(t.at(i)); ++i) {
        const int d = t.at(i).unicode() - '0';
        // Tested before the multiplication, since signed overflow is undefined. The condition
        // holds just when v * 10 + d would pass the largest qint64, and the result then stays at
        // the limit on the number's side of zero.
        if (v > (std::numeric_limits<qint64>::max() - d) / 10)
            return neg ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        v = v * 10 + d;
    }
    return neg ? -v : v;
}

namespace {

// The decimals of a plain picture: any '#', one '0', then nothing or a
// point and only '0's ("######0.00"); -1 for any other picture.
int plainPictureDecimals(QStringView picture)
{
    qsizetype i = 0;
    while (i < picture.size() && picture[i] == QLatin1Char('#'))
        ++i;
    if (i >= picture.size() || picture[i] != QLatin1Char('0'))
        return -1;
    if (++i == picture.size())
        return 0;
    if (picture[i] != QLatin1Char('.'))
        return -1;
    const qsizetype decimals = picture.size() - i - 1;
    for (++i; i < picture.size(); ++i)
        if (picture[i] != QLatin1Char('0'))
            return -1;
    // A picture ending in its point ("0.") or with more decimals than Decimal holds is left to the
    // general way in Format.
    return decimals > 0 && decimals <= Decimal::Places ? int(decimals) : -1;
}

} // namespace

QString Format(const Decimal& v, QStringView picture)
{
    // The pictures of money and tons are the value's own fixed text.
    if (const int places = plainPictureDecimals(picture); places >= 0)
        return v.toString(places);
    const qsizetype point = picture.indexOf(QLatin1Char('.'));
    const QStringView intPic = point < 0 ? picture : picture.left(point);
    const QStringView decPic = point < 0 ? QStringView() : picture.mid(point + 1);
    int minWhole = 0;
    for (QChar c : intPic)
        if (c == QLatin1Char('0'))
            ++minWhole;
    int decimals = 0;
    // The position of the last '0' among the decimals, which is how many are shown even when zero:
    // ".0#" requires one, ".#0" two.
    int required = 0;
    for (QChar c : decPic) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++decimals;
            if (c == QLatin1Char('0'))
                required = decimals;
        }
    }
    decimals = qMin(decimals, int(Decimal::Places));
    required = qMin(required, decimals);

    const Decimal r = v.round(decimals, RoundMode::HalfAwayFromZero);
    const QString fixed = r.abs().toString(decimals); // "123.450" or "123"
    QString whole = decimals > 0 ? fixed.section(QLatin1Char('.'), 0, 0) : fixed;
    QString frac = decimals > 0 ? fixed.section(QLatin1Char('.'), 1, 1) : QString();
    // Only zeros past the required decimals go: 1.5 in "0.0##" is "1.500" at first and ends as
    // "1.5".
    while (frac.size() > required && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Without a '0' before the point a zero whole part is dropped, so 0.5 in "##.##" gives ".5".
    if (whole == QLatin1String("0") && minWhole == 0)
        whole.clear();
    // Pads but never cuts: 42 in "000000" gives "000042", and a longer number keeps its digits.
    whole = whole.rightJustified(minWhole, QLatin1Char('0'));

    QString out = whole;
    if (point >= 0)
        out += QLatin1Char('.') + frac;
    // The sign goes on after the padding and does not count in its width: -5 in "000" gives
    // "-005".
    if (r.isNegative())
        out.prepend(QLatin1Char('-'));
    return out;
}

QString Format(double v, QStringView picture) { return Format(Decimal::fromDouble(v), picture); }
QString Format(qint64 v, QStringView picture) { return Format(Decimal::fromInt(v), picture); }
QString Format(int v, QStringView picture) { return Format(Decimal(v), picture); }

qint64 CInt(double v) { return Decimal::fromDouble(v).toInt(RoundMode::HalfEven); }
