/*
 * Shifts character codes by a fixed amount, one for passwords and another for texts; both go
 * through one shared routine whose mode picks the direction.
 */
#include "Scramble.h"

namespace {
constexpr int kPasswordOffset = 7;
constexpr int kTextOffset = 19;

QString shift(int mode, const QString& text, int offset)
{
    const int n = TrimSpaces(text).size();
    const int delta = mode == 1 ? offset : -offset;
    QString out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const ushort c = text.at(i).unicode();
        // Adding 256 keeps the sum from going below zero, where % would give a negative result: 3
        // less 7 becomes 252, and 252 plus 7 comes back to 3.
        out += c < 256 ? QChar(ushort((c + delta + 256) % 256)) : QChar(c);
    }
    return out;
}
} // namespace

QString TrimSpaces(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

QString EncodePassword(int mode, const QString& text) { return shift(mode, text, kPasswordOffset); }

QString EncodeText(int mode, const QString& text) { return shift(mode, text, kTextOffset); }
