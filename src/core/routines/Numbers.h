#pragma once
// The number helpers every window uses: Val, the picture formats and the two
// roundings. Money, quantities and rates are Decimal values; Val's double is
// for the places that only need a number (weights, counts, flags).
#include "Decimal.h"

#include <QString>
#include <QStringView>

// The leading number of a text as "[-]digits[.digits]": leading blanks (space,
// tab, line feed, carriage return) skipped, then an optional sign, then digits
// with at most one decimal point. "" when the text does not begin with a
// number. " -12.5kg" gives "-12.5", "1,000" gives "1", ".5" gives "0.5".
QString leadingNumberText(const QString& text);

// The numeric value of a text: its leading number, 0 otherwise.
double Val(const QString& text);
// The same as an exact decimal.
inline Decimal ValDec(const QString& text) { return Decimal::fromText(text); }
// The leading whole number (the decimals dropped), 0 otherwise.
qint64 ValInt(const QString& text);

// A picture format such as "######0", "######0.000", "######0.00", "####",
// "#0.0", "000000", "##.##": '0' is a digit always shown, '#' a digit shown
// only when significant, '.' the decimal point. Rounds half away from zero to
// the picture's decimals; more whole digits than the picture holds are all
// shown. A picture without a '0' shows nothing for zero ("####" of 0 is ""),
// so a zero amount leaves its cell empty, and a picture with decimals always
// shows its point ("##.##" of 5 is "5.").
QString Format(const Decimal& v, QStringView picture);
QString Format(double v, QStringView picture);
QString Format(qint64 v, QStringView picture);
QString Format(int v, QStringView picture);

// The named pictures used everywhere.
inline QString FormatWhole(const Decimal& v) { return Format(v, u"######0"); }
inline QString FormatQty(const Decimal& v) { return Format(v, u"######0.000"); }
inline QString FormatAmount(const Decimal& v) { return Format(v, u"######0.00"); }

// CInt, an amount to whole rupees: half to even (2.5 -> 2, 3.5 -> 4).
inline qint64 CInt(const Decimal& v) { return v.toInt(RoundMode::HalfEven); }
qint64 CInt(double v);
// Round(x, places): half to even like CInt, so that an amount rounded to
// whole rupees here and by CInt agree (2.345 to two places is 2.34).
inline Decimal Round(const Decimal& v, int places = 0) { return v.round(places, RoundMode::HalfEven); }
