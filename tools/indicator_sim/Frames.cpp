/*
 * Turns text with backslash escapes into raw bytes, and fills the percent marks of a byte pattern
 * with a weight.
 */
#include "Frames.h"

#include <algorithm>
#include <cctype>

std::optional<QByteArray> unescape(const QString& text)
{
    const QByteArray in = text.toLatin1();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape and fails the whole text.
        if (++i >= in.size())
            return std::nullopt;
        switch (in[i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // Exactly two hex digits are needed: "\x0D" gives byte 13. The digits are checked one
            // by one because toInt alone would accept a sign, as in "+5".
            const QByteArray hex = in.mid(i + 1, 2);
            bool ok = false;
            const int v = hex.toInt(&ok, 16);
            if (hex.size() != 2 || !std::isxdigit(uchar(hex[0])) || !std::isxdigit(uchar(hex[1])) || !ok)
                return std::nullopt;
            out += char(v);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

QByteArray buildFrame(const QByteArray& pattern, qint64 weight, int digits)
{
    // The sign is left to %s and %b. With 6 digits, -1234 gives "001234" and reversed "432100"; a
    // longer number is not cut.
    const QByteArray number = QByteArray::number(weight < 0 ? -weight : weight).rightJustified(digits, '0');
    QByteArray reversed = number;
    std::reverse(reversed.begin(), reversed.end());
    QByteArray out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A lone percent at the end is copied as it stands, as is an unknown mark below.
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        switch (pattern[++i]) {
        case 'w': out += number; break;
        case 'r': out += reversed; break;
        case 's': out += weight < 0 ? '-' : '+'; break;
        case 'b': out += weight < 0 ? '-' : ' '; break;
        case '%': out += '%'; break;
        default: out += '%'; out += pattern[i]; break;
        }
    }
    return out;
}
