#include "SameNames.h"

#include "platform/Connection.h"
#include "platform/DirectionMarks.h"

#include <QList>

#include <array>
#include <vector>

namespace {

// The name as it reads, one code point after another, each in its case
// folding (the letter case compared away).
QList<uint> reading(const QString& name)
{
    QList<uint> points = WithoutInvisibleMarks(name).trimmed().toUcs4();
    for (uint& c : points)
        c = uint(QChar::toCaseFolded(char32_t(c)));
    return points;
}

// Which code points letter case ties to another: one folded to another, or
// one another is folded to; and which ASCII letters a letter beyond ASCII is
// folded to (the long s to "s", the Kelvin sign to "k").
struct CaseTies {
    std::vector<bool> tied = std::vector<bool>(QChar::LastValidCodePoint + 1);
    std::array<bool, 128> asciiByOthers{};

    CaseTies()
    {
        for (char32_t c = 0; c <= QChar::LastValidCodePoint; ++c) {
            const char32_t f = QChar::toCaseFolded(c);
            if (f == c)
                continue;
            tied[c] = tied[f] = true;
            if (c >= 0x80 && f < 0x80)
                asciiByOthers[f] = true;
        }
    }
};

const CaseTies& caseTies()
{
    static const CaseTies ties;
    return ties;
}

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

bool SameName(const QString& a, const QString& b) { return reading(a) == reading(b); }

QString SameNameLikePattern(const QString& name)
{
    const CaseTies& ties = caseTies();
    QString out = QStringLiteral("%");
    for (const uint point : WithoutInvisibleMarks(name).trimmed().toUcs4()) {
        const auto c = char32_t(point);
        if (c == '%' || c == '_' || c == '\\') {
            out += QLatin1Char('\\');
            out += QChar(char16_t(c));
        } else if (!ties.tied[c]) {
            // No other character is this one in another case: the stored
            // name holds it as it is (UPPER leaves it).
            out += QString::fromUcs4(&c, 1);
        } else if (isAsciiLetter(c) && !ties.asciiByOthers[QChar::toCaseFolded(c)]) {
            // Either case of it, which UPPER makes this one on both engines.
            out += QChar(char16_t(c)).toUpper();
        } else {
            // A letter whose other cases UPPER may or may not reach (SQLite
            // changes only ASCII letters): any one character.
            out += QLatin1Char('_');
        }
        out += QLatin1Char('%');
    }
    return out;
}

bool FindSameName(Connection& cn, const QString& table, const QString& column, const QString& name,
                  const SqlCond& others, bool* ok, const QString& keyColumn, QVariant* key)
{
    *ok = true;
    if (reading(name).isEmpty())
        return false;
    const Dialect& d = cn.dialect();
    const QString col = d.ident(column);
    const SqlCond where =
        SqlCond(QStringLiteral("UPPER(%1) LIKE ? ESCAPE '\\'").arg(col), {SameNameLikePattern(name)}) && others;
    const QString keyCol = keyColumn.isEmpty() ? col : d.ident(keyColumn);
    bool found = false;
    *ok = cn.forEachRow(QStringLiteral("SELECT %1, %2 FROM %3").arg(col, keyCol, d.ident(table)) + where.where(),
                        where.values, [&](const QSqlQuery& q) {
                            if (!SameName(q.value(0).toString(), name))
                                return true;
                            found = true;
                            if (key)
                                *key = q.value(1);
                            return false;
                        });
    return *ok && found;
}
