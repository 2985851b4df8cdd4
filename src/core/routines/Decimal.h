#pragma once
// Exact decimal numbers for money, quantities and rates: a fixed-point value
// on a 64-bit integer with six implied decimals (about +/- 9.2 million crore).
// Sums and products never pick up binary fractions, so 1000.20 x 2.5 / 100 is
// exactly 25.005 and rounds to 25.01.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>

enum class RoundMode {
    HalfAwayFromZero, // picture formats: 2.5 -> 3, -2.5 -> -3
    HalfEven,         // Round, CInt, whole rupees: 2.5 -> 2, 3.5 -> 4
};

class Decimal {
public:
    static constexpr int Places = 6;
    static constexpr qint64 Scale = 1'000'000;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : m_raw(qint64(v) * Scale) {} // NOLINT: implicit on purpose
    Decimal(qint64 v) : Decimal(fromInt(v)) {}           // NOLINT
    // A double must say how it becomes a decimal: fromDouble.
    Decimal(double) = delete;

    static constexpr Decimal fromRaw(qint64 raw)
    {
        Decimal d;
        d.m_raw = raw;
        return d;
    }
    static Decimal fromInt(qint64 v);
    // Rounded to six decimals, so a double read from the database (2.5 stored
    // as a float, 25.005 as 25.004999...) gives the decimal it was meant to be.
    static Decimal fromDouble(double v);
    // The numeric value of a text by the rules of Val: leading blanks, a sign,
    // a leading number; 0 when the text does not begin with one. Exact.
    static Decimal fromText(const QString& text);
    // The whole text must be a number (blanks around it allowed).
    static bool tryParse(const QString& text, Decimal* out);
    // Null and unconvertible values give 0; texts follow fromText.
    static Decimal fromVariant(const QVariant& v);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const;
    // Shortest exact text: "25.005", "-3", "0".
    QString toString() const;
    // Fixed number of decimals, half away from zero: toString(2) of 25.005 is "25.01".
    QString toString(int places) const;
    // The same text written into `out` (room for FixedRoom characters); its length.
    static constexpr int FixedRoom = 32;
    int writeFixed(char* out, int places) const;
    // For binding: a double that gives back this value exactly (so SQLite
    // compares it as a number), or the exact text when no double does.
    QVariant toVariant() const;

    Decimal round(int places, RoundMode mode = RoundMode::HalfAwayFromZero) const;
    // Whole number by the mode; CInt and whole-rupee rounding use HalfEven.
    qint64 toInt(RoundMode mode = RoundMode::HalfEven) const;
    Decimal truncated() const; // whole part toward zero (Fix)
    Decimal floored() const;   // whole part toward minus infinity (Int)
    Decimal abs() const { return m_raw < 0 ? fromRaw(-m_raw) : *this; }

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    Decimal operator-() const { return fromRaw(-m_raw); }
    Decimal& operator+=(const Decimal& o);
    Decimal& operator-=(const Decimal& o);
    Decimal& operator*=(const Decimal& o);
    // Division by zero gives 0 (callers test the divisor where it matters).
    Decimal& operator/=(const Decimal& o);

    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
    friend Decimal operator/(Decimal a, const Decimal& b) { return a /= b; }
    friend constexpr bool operator==(const Decimal& a, const Decimal& b) = default;
    friend constexpr std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) = default;

private:
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Decimal)
