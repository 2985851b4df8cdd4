#include "SameNames.h"

#include "platform/Connection.h"
#include "platform/DirectionMarks.h"

#include <QList>
#include <QStringList>

#include <array>
#include <utility>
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

using Ranges = std::vector<std::pair<char32_t, char32_t>>;

// What the code points are to a name, found once over all of them: which
// ones letter case ties to another (one folded to another, or one another
// is folded to), which ASCII letters a letter beyond ASCII is folded to (the
// long s to "s", the Kelvin sign to "k"), and the runs of those a name is
// read without: the invisible marks anywhere, the blanks at its ends (NUL
// aside: no text holds it).
struct CodePoints {
    std::vector<bool> tied = std::vector<bool>(QChar::LastValidCodePoint + 1);
    std::array<bool, 128> asciiByOthers{};
    Ranges marks;
    Ranges blanks;

    CodePoints()
    {
        const auto extend = [](Ranges& r, char32_t c) {
            if (!r.empty() && r.back().second + 1 == c)
                r.back().second = c;
            else
                r.emplace_back(c, c);
        };
        for (char32_t c = 1; c <= QChar::LastValidCodePoint; ++c) {
            if (IsInvisibleMark(c))
                extend(marks, c);
            if (QChar::isSpace(c))
                extend(blanks, c);
            const char32_t f = QChar::toCaseFolded(c);
            if (f == c)
                continue;
            tied[c] = tied[f] = true;
            if (c >= 0x80 && f < 0x80)
                asciiByOthers[f] = true;
        }
    }
};

const CodePoints& codePoints()
{
    static const CodePoints points;
    return points;
}

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The LIKE pattern ('\' escapes) that the upper-cased text of every stored
// name reading as the name matches on both engines: anything may come
// between and around its letters (the marks, and what UPPER may make of one
// letter).
QString likePattern(const QList<uint>& visible)
{
    const CodePoints& points = codePoints();
    QString out = QStringLiteral("%");
    for (const uint point : visible) {
        const auto c = char32_t(point);
        if (c == '%' || c == '_' || c == '\\') {
            out += QLatin1Char('\\');
            out += QChar(char16_t(c));
        } else if (!points.tied[c]) {
            // No other character is this one in another case: the stored
            // name holds it as it is (UPPER leaves it).
            out += QString::fromUcs4(&c, 1);
        } else if (isAsciiLetter(c) && !points.asciiByOthers[QChar::toCaseFolded(c)]) {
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

// SQLite: a GLOB pattern of one class of the runs ("[...]", with "*" before
// or after it), written as SQL: char() of its code points, so that the
// control characters among them are no bound text.
QString globText(const Ranges& r, bool starBefore, bool starAfter)
{
    QList<uint> points;
    if (starBefore)
        points << '*';
    points << '[';
    for (const auto& [from, to] : r) {
        points << uint(from);
        if (to != from)
            points << '-' << uint(to);
    }
    points << ']';
    if (starAfter)
        points << '*';
    // char() takes at most 127 arguments before SQLite 3.48.
    QStringList parts;
    for (qsizetype i = 0; i < points.size(); i += 100) {
        QStringList args;
        for (const uint p : points.mid(i, 100))
            args << QString::number(p);
        parts << QStringLiteral("char(%1)").arg(args.join(QLatin1Char(',')));
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

// PostgreSQL: a bracket expression of the runs, each code point escaped.
QString regexClass(const Ranges& r)
{
    QString out = QStringLiteral("[");
    for (const auto& [from, to] : r) {
        out += QStringLiteral("\\U%1").arg(uint(from), 8, 16, QLatin1Char('0'));
        if (to != from)
            out += QStringLiteral("-\\U%1").arg(uint(to), 8, 16, QLatin1Char('0'));
    }
    return out + QLatin1Char(']');
}

// The column holds an invisible mark, or begins or ends with a blank: the
// only ways a text longer than a name reads as it.
SqlCond markedOrPadded(const Dialect& d, const QString& col)
{
    const CodePoints& points = codePoints();
    if (d.isPg()) {
        static const QString regex = regexClass(points.marks) + QStringLiteral("|^") + regexClass(points.blanks)
                                     + QStringLiteral("|") + regexClass(points.blanks) + QLatin1Char('$');
        return SqlCond(col + QStringLiteral(" ~ ?"), {regex});
    }
    static const QString marked = globText(points.marks, true, true);
    static const QString begins = globText(points.blanks, false, true);
    static const QString ends = globText(points.blanks, true, false);
    return SqlCond(QStringLiteral("%1 GLOB %2 OR %1 GLOB %3 OR %1 GLOB %4").arg(col, marked, begins, ends));
}

} // namespace

bool SameName(const QString& a, const QString& b) { return reading(a) == reading(b); }

SqlCond SameNameCandidates(const Dialect& d, const QString& column, const QString& name)
{
    const QList<uint> visible = WithoutInvisibleMarks(name).trimmed().toUcs4();
    if (visible.isEmpty())
        return SqlCond(QStringLiteral("1 = 0"));
    // A text of the name's length holds no mark: it is the name itself, up
    // to letter case. A longer one holds a mark or a blank at an end.
    const SqlCond longer = markedOrPadded(d, column);
    return SqlCond(QStringLiteral("UPPER(%1) LIKE ? ESCAPE '\\'").arg(column), {likePattern(visible)})
           && SqlCond(QStringLiteral("LENGTH(%1) = ? OR %2").arg(column, longer.sql),
                      QVariantList{int(visible.size())} + longer.values);
}

bool FindSameName(Connection& cn, const QString& table, const QString& column, const QString& name,
                  const SqlCond& others, bool* ok, const QString& keyColumn, QVariant* key)
{
    *ok = true;
    if (reading(name).isEmpty())
        return false;
    const Dialect& d = cn.dialect();
    const QString col = d.ident(column);
    const SqlCond where = SameNameCandidates(d, col, name) && others;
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
