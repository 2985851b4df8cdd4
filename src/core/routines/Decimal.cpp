#include "Decimal.h"

#include "Numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
using i128 = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

qint64 saturate(i128 v)
{
    if (v > i128(kMax))
        return kMax;
    if (v < i128(kMin))
        return kMin;
    return qint64(v);
}

i128 pow10(int n)
{
    i128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// num / den rounded to a whole number by the mode.
i128 divRound(i128 num, i128 den, RoundMode mode)
{
    if (den == 0)
        return 0;
    i128 q = num / den;
    const i128 r = num % den;
    if (r == 0)
        return q;
    const i128 twiceR = (r < 0 ? -r : r) * 2;
    const i128 absDen = den < 0 ? -den : den;
    const int sign = ((num < 0) != (den < 0)) ? -1 : 1;
    if (twiceR > absDen || (twiceR == absDen && (mode == RoundMode::HalfAwayFromZero || (q % 2) != 0)))
        q += sign;
    return q;
}

// "[-]digits[.digits]" to raw units, rounding extra decimals half away from
// zero; the characters as Latin-1 bytes or UTF-16 units.
template <class Ch>
qint64 rawFromNumberChars(const Ch* t, qsizetype n)
{
    auto digit = [](Ch c) { return c >= Ch('0') && c <= Ch('9'); };
    if (n <= 0)
        return 0;
    qsizetype i = 0;
    bool neg = false;
    if (t[0] == Ch('-')) {
        neg = true;
        ++i;
    }
    i128 whole = 0;
    for (; i < n && digit(t[i]); ++i) {
        whole = whole * 10 + (t[i] - Ch('0'));
        if (whole > i128(kMax))
            return neg ? kMin : kMax;
    }
    i128 frac = 0;
    int fracDigits = 0;
    if (i < n && t[i] == Ch('.')) {
        for (++i; i < n && digit(t[i]) && fracDigits < Decimal::Places + 1; ++i, ++fracDigits)
            frac = frac * 10 + (t[i] - Ch('0'));
    }
    // frac now holds up to Places + 1 digits: scale to Places + 1, then round once.
    frac *= pow10(Decimal::Places + 1 - fracDigits);
    const i128 fracRaw = divRound(frac, 10, RoundMode::HalfAwayFromZero);
    const i128 raw = whole * Decimal::Scale + fracRaw;
    return saturate(neg ? -raw : raw);
}

qint64 rawFromNumberText(const QString& t) { return rawFromNumberChars(t.utf16(), t.size()); }
} // namespace

Decimal Decimal::fromInt(qint64 v) { return fromRaw(saturate(i128(v) * Scale)); }

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        return {};
    if (std::fabs(v) >= double(kMax) / Scale)
        return fromRaw(v < 0 ? kMin : kMax);
    // The same worked out in whole numbers where it surely is (a report
    // reads a number a cell): v * 10^7 within 2^50 is off the exact product
    // by 1/16 at most, so away from a half it rounds to the digits the text
    // with one decimal more holds, which then round half away from zero.
    const double x = v * 1e7;
    if (std::fabs(x) < 0x1p50) {
        const double part = x - std::floor(x);
        if (std::fabs(part - 0.5) > 0.125) {
            const qint64 digits = std::llround(x);
            const qint64 magnitude = digits < 0 ? -digits : digits;
            const qint64 raw = magnitude / 10 + (magnitude % 10 >= 5 ? 1 : 0);
            return fromRaw(digits < 0 ? -raw : raw);
        }
    }
    // The double's text with one decimal more, correctly rounded, then
    // exact. Written into a buffer: where the exact value lies halfway
    // between two such texts (v * 256 an odd whole number) the library's
    // way of breaking the tie may differ from the text's, which then
    // decides.
    const double v256 = v * 256;
    if (!(std::fmod(v256, 2) == 1 || std::fmod(v256, 2) == -1)) {
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, Places + 1);
        if (written.ec == std::errc())
            return fromRaw(rawFromNumberChars(text, written.ptr - text));
    }
    return fromRaw(rawFromNumberText(QString::number(v, 'f', Places + 1)));
}

Decimal Decimal::fromText(const QString& text) { return fromRaw(rawFromNumberText(leadingNumberText(text))); }

bool Decimal::tryParse(const QString& text, Decimal* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    if (digits == 0)
        return false;
    if (out)
        *out = fromText(t);
    return true;
}

Decimal Decimal::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Bool:
        return fromInt(v.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return fromInt(qint64(qMin<quint64>(v.toULongLong(), quint64(kMax))));
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return fromText(v.toString());
    default:
        break;
    }
    if (v.canConvert<Decimal>())
        return v.value<Decimal>();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? fromDouble(d) : Decimal();
}

double Decimal::toDouble() const { return double(m_raw) / double(Scale); }

QString Decimal::toString() const
{
    QString s = toString(Places);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QString Decimal::toString(int places) const
{
    char buf[FixedRoom];
    return QString::fromLatin1(buf, writeFixed(buf, places));
}

int Decimal::writeFixed(char* out, int places) const
{
    places = qBound(0, places, int(Places));
    // Rounded half away from zero to the places in whole numbers (a report
    // writes a number a cell); a value so near the end of the range that
    // rounding it passes the end goes the long way, saturated as round().
    static constexpr quint64 kUnits[] = {1000000, 100000, 10000, 1000, 100, 10, 1};
    const quint64 step = kUnits[places];
    quint64 a = m_raw < 0 ? quint64(0) - quint64(m_raw) : quint64(m_raw);
    if (a <= quint64(kMax) - step) {
        const quint64 rest = a % step;
        a -= rest;
        if (rest * 2 >= step)
            a += step;
    } else {
        const qint64 r = round(places).raw();
        a = r < 0 ? quint64(0) - quint64(r) : quint64(r);
    }
    const bool neg = m_raw < 0 && a != 0;
    const quint64 unit = quint64(Scale);
    // Digits written from the right into a buffer: lists format a money
    // cell per row.
    char buf[FixedRoom];
    int i = FixedRoom;
    if (places > 0) {
        quint64 frac = (a % unit) / step;
        for (int k = 0; k < places; ++k, frac /= 10)
            buf[--i] = char('0' + frac % 10);
        buf[--i] = '.';
    }
    quint64 whole = a / unit;
    do {
        buf[--i] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (neg)
        buf[--i] = '-';
    std::memcpy(out, buf + i, size_t(FixedRoom - i));
    return FixedRoom - i;
}

QVariant Decimal::toVariant() const
{
    // A double whenever it carries the value exactly (up to 15 significant
    // digits): then SQLite compares it as a number in any expression. Beyond
    // that the exact text, which both engines take for a numeric column.
    const double d = toDouble();
    // Below 10^14 millionths the double's nearest six-decimal value is this
    // one (its error stays under a tenth of the last place): no round trip.
    constexpr qint64 kExactBelow = 100'000'000'000'000;
    if ((m_raw < kExactBelow && m_raw > -kExactBelow) || fromDouble(d) == *this)
        return QVariant(d);
    return QVariant(toString());
}

Decimal Decimal::round(int places, RoundMode mode) const
{
    if (places >= Places)
        return *this;
    const i128 unit = pow10(Places - qMax(places, -12));
    return fromRaw(saturate(divRound(m_raw, unit, mode) * unit));
}

qint64 Decimal::toInt(RoundMode mode) const { return qint64(divRound(m_raw, Scale, mode)); }

Decimal Decimal::truncated() const { return fromRaw(m_raw / Scale * Scale); }

Decimal Decimal::floored() const
{
    qint64 q = m_raw / Scale;
    if (m_raw % Scale != 0 && m_raw < 0)
        --q;
    return fromRaw(saturate(i128(q) * Scale));
}

Decimal& Decimal::operator+=(const Decimal& o)
{
    m_raw = saturate(i128(m_raw) + o.m_raw);
    return *this;
}

Decimal& Decimal::operator-=(const Decimal& o)
{
    m_raw = saturate(i128(m_raw) - o.m_raw);
    return *this;
}

Decimal& Decimal::operator*=(const Decimal& o)
{
    m_raw = saturate(divRound(i128(m_raw) * o.m_raw, Scale, RoundMode::HalfAwayFromZero));
    return *this;
}

Decimal& Decimal::operator/=(const Decimal& o)
{
    m_raw = o.m_raw == 0 ? 0 : saturate(divRound(i128(m_raw) * Scale, o.m_raw, RoundMode::HalfAwayFromZero));
    return *this;
}
