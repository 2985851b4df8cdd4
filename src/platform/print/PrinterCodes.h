#pragma once
// The control codes of character-mode (dot-matrix) printers, in one place:
// the login state's printer strings and the draft text of grid reports both
// take them from here. ESC is character 27.
#include <QString>

namespace PrinterCodes {

inline QString esc() { return QString(QChar(27)); }

inline QString condensedOn() { return QString(QChar(15)); }
inline QString condensedOff() { return QString(QChar(18)); }
inline QString boldOn() { return esc() + QLatin1Char('E'); }
inline QString boldOff() { return esc() + QLatin1Char('F'); }
inline QString underlineOn() { return esc() + QLatin1String("-1"); }
inline QString underlineOff() { return esc() + QLatin1String("-0"); }
inline QString doubleWidthOn() { return esc() + QLatin1String("W1"); }
inline QString doubleWidthOff() { return esc() + QLatin1String("W0"); }
inline QString formFeed() { return QString(QChar(12)); }

// The code that sets a pitch in characters per inch: 10, 12 and 15 by ESC
// "P", "M" and "g", 17 by the condensed code; empty for any other pitch text.
inline QString pitch(const QString& charsPerInch)
{
    if (charsPerInch == QLatin1String("10"))
        return esc() + QLatin1Char('P');
    if (charsPerInch == QLatin1String("12"))
        return esc() + QLatin1Char('M');
    if (charsPerInch == QLatin1String("15"))
        return esc() + QLatin1Char('g');
    if (charsPerInch == QLatin1String("17"))
        return condensedOn();
    return {};
}

} // namespace PrinterCodes
