#include "SameNames.h"

#include "platform/Connection.h"
#include "platform/DirectionMarks.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The text of the code points (QString::fromUcs4 would take a leading
// U+FEFF for a byte order mark and drop it).
QString textOf(const QList<uint>& points)
{
    QString out;
    out.reserve(points.size());
    for (const uint c : points)
        out += QStringView(QChar::fromUcs4(char32_t(c)));
    return out;
}

// The text as it reads, one code point after another: taken apart into its
// letters and marks (a precomposed letter as its letter and accent, a nukta
// letter as its letter and nukta), each in its case folding (the letter case
// compared away), taken apart again where the folding gave a composed letter,
// and every kind of space a plain one. A text and the same typed another way
// (the accent as a mark of its own, a space that does not break) read alike.
QList<uint> readPoints(const QString& text)
{
    QList<uint> points = text.normalized(QString::NormalizationForm_D).toUcs4();
    bool folded = false;
    for (uint& c : points) {
        const auto f = uint(QChar::toCaseFolded(char32_t(c)));
        folded = folded || f != c;
        c = f;
    }
    if (folded)
        points = textOf(points).normalized(QString::NormalizationForm_D).toUcs4();
    for (uint& c : points)
        if (QChar::isSpace(char32_t(c)))
            c = ' ';
    return points;
}

// A name as it reads: its invisible marks and the blanks around it aside.
QList<uint> reading(const QString& name) { return readPoints(WithoutInvisibleMarks(name).trimmed()); }

using Ranges = std::vector<std::pair<char32_t, char32_t>>;

void extend(Ranges& r, char32_t c)
{
    if (!r.empty() && r.back().second + 1 == c)
        r.back().second = c;
    else
        r.emplace_back(c, c);
}

// What the code points are to a name, found once over all of them: the runs
// a name is read without (the invisible marks anywhere, the blanks at its
// ends; NUL aside: no text holds it), and the reading of every code point
// that does not read as itself (a letter in capitals, a letter with an
// accent, a space other than the plain one). A character that is the second
// or a later one of some code point's reading (a nukta, an accent, the vowel
// of a Korean syllable) may be hidden inside another code point of a stored
// name, as may a mark that reorders; only the others are looked for.
struct CodePoints {
    Ranges marks;
    Ranges blanks;
    QHash<char32_t, QList<uint>> readingOf;         // the code points that do not read as themselves
    QHash<char32_t, std::vector<char32_t>> readers; // those, by the first character of their reading
    QSet<char32_t> hidden;                          // a later character of some code point's reading

    CodePoints()
    {
        for (char32_t c = 1; c <= QChar::LastValidCodePoint; ++c) {
            const bool mark = IsInvisibleMark(c);
            if (mark)
                extend(marks, c);
            if (QChar::isSpace(c))
                extend(blanks, c);
            if (mark || (c >= 0xD800 && c <= 0xDFFF))
                continue;
            if (QChar::decompositionTag(c) != QChar::Canonical && QChar::toCaseFolded(c) == c
                && !(QChar::isSpace(c) && c != ' '))
                continue;
            const QList<uint> r = readPoints(textOf({uint(c)}));
            if (r.isEmpty())
                continue;
            readingOf.insert(c, r);
            readers[char32_t(r.front())].push_back(c);
            for (qsizetype i = 1; i < r.size(); ++i)
                hidden.insert(char32_t(r[i]));
        }
    }

    // Whether a stored name whose reading holds this character holds in its
    // place a code point whose reading begins with it: a character of its
    // own place that no other code point hides.
    bool lookedFor(char32_t c) const { return QChar::combiningClass(c) == 0 && !hidden.contains(c); }

    // The code points whose reading begins with the character, in order.
    std::vector<char32_t> readersOf(char32_t c) const
    {
        std::vector<char32_t> out = readers.value(c);
        if (!readingOf.contains(c))
            out.push_back(c);
        std::sort(out.begin(), out.end());
        return out;
    }

    // The code points a stored name of this reading may hold, in runs: those
    // whose reading is made of the reading's characters, the marks and the
    // blanks.
    Ranges alphabet(const QList<uint>& reading) const
    {
        const QSet<uint> chars(reading.cbegin(), reading.cend());
        std::vector<char32_t> all;
        for (const uint x : chars) {
            if (!readingOf.contains(x))
                all.push_back(x);
            for (const char32_t c : readers.value(x)) {
                const QList<uint> r = readingOf.value(c);
                if (std::all_of(r.cbegin(), r.cend(), [&](uint k) { return chars.contains(k); }))
                    all.push_back(c);
            }
        }
        for (const Ranges* runs : {&marks, &blanks})
            for (const auto& [from, to] : *runs)
                for (char32_t c = from; c <= to; ++c)
                    all.push_back(c);
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        Ranges out;
        for (const char32_t c : all)
            extend(out, c);
        return out;
    }
};

const CodePoints& codePoints()
{
    static const CodePoints points;
    return points;
}

// A GLOB class of the code points ("[...]", "[^...]" negated): "]" first
// and "-" last stand for themselves.
QList<uint> globClass(const Ranges& runs, bool negated)
{
    QList<uint> out{'['};
    if (negated)
        out << '^';
    bool bracket = false, dash = false;
    Ranges r;
    for (const auto& [from, to] : runs)
        for (char32_t c = from; c <= to; ++c) {
            if (c == ']' || c == '-') {
                (c == ']' ? bracket : dash) = true;
                continue;
            }
            extend(r, c);
        }
    if (bracket)
        out << ']';
    for (const auto& [from, to] : r) {
        out << uint(from);
        if (to != from)
            out << '-' << uint(to);
    }
    if (dash)
        out << '-';
    return out << ']';
}

// A GLOB pattern written as SQL: char() of its code points, so that the
// control characters among them are no bound text.
QString globText(const QList<uint>& points)
{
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

// SQLite: the GLOB pattern that every stored name of this reading matches:
// the characters looked for, in order, each as the class of the code points
// whose reading begins with it, anything between and around them.
QString globPattern(const QList<uint>& reading)
{
    const CodePoints& points = codePoints();
    QList<uint> out{'*'};
    for (const uint c : reading) {
        if (!points.lookedFor(c))
            continue;
        const std::vector<char32_t> all = points.readersOf(c);
        if (all.size() == 1 && c != '*' && c != '?' && c != '[') {
            out << c;
        } else {
            Ranges r;
            for (const char32_t k : all)
                extend(r, k);
            out << globClass(r, false);
        }
        out << '*';
    }
    return textOf(out);
}

// PostgreSQL: a bracket expression of the runs ("[^...]" negated), a code
// point other than a letter, a digit or a mark escaped.
QString regexClass(const Ranges& r, bool negated = false)
{
    const auto one = [](char32_t c) {
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c))
            return textOf({uint(c)});
        return QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
    };
    QString out = negated ? QStringLiteral("[^") : QStringLiteral("[");
    for (const auto& [from, to] : r) {
        out += one(from);
        if (to != from)
            out += QLatin1Char('-') + one(to);
    }
    return out + QLatin1Char(']');
}

// PostgreSQL: the same as a regular expression.
QString regexPattern(const QList<uint>& reading)
{
    const CodePoints& points = codePoints();
    QStringList parts;
    for (const uint c : reading) {
        if (!points.lookedFor(c))
            continue;
        Ranges r;
        for (const char32_t k : points.readersOf(c))
            extend(r, k);
        parts << regexClass(r);
    }
    return parts.join(QStringLiteral(".*"));
}

// The LIKE pattern ('\' escapes) that the upper-cased text of a name of
// ASCII characters reading as this reading matches: its characters in
// order, anything between and around them (control characters). "" when
// the reading holds a character beyond ASCII, which no such name reads as.
QString asciiLikePattern(const QList<uint>& reading)
{
    QString out = QStringLiteral("%");
    for (const uint c : reading) {
        if (c >= 0x80)
            return {};
        if (c == '%' || c == '_' || c == '\\')
            out += QLatin1Char('\\');
        out += QChar(char16_t(c)).toUpper();
        out += QLatin1Char('%');
    }
    return out;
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
    static const QString marked = globText(QList<uint>{'*'} + globClass(points.marks, false) + QList<uint>{'*'});
    static const QString begins = globText(globClass(points.blanks, false) + QList<uint>{'*'});
    static const QString ends = globText(QList<uint>{'*'} + globClass(points.blanks, false));
    return SqlCond(QStringLiteral("%1 GLOB %2 OR %1 GLOB %3 OR %1 GLOB %4").arg(col, marked, begins, ends));
}

} // namespace

bool SameName(const QString& a, const QString& b) { return reading(a) == reading(b); }

SqlCond SameNameCandidates(const Dialect& d, const QString& column, const QString& name)
{
    const QList<uint> read = reading(name);
    if (read.isEmpty())
        return SqlCond(QStringLiteral("1 = 0"));
    const CodePoints& points = codePoints();
    const auto looked = std::count_if(read.cbegin(), read.cend(), [&](uint c) { return points.lookedFor(c); });
    // A name of ASCII characters alone reads as its characters in small
    // letters, its control characters aside: the plain LIKE finds it. The
    // others are looked at with the classes; on PostgreSQL first kept to the
    // code points a name of this reading may hold (a name of another script
    // or of other letters leaves at its first such code point), which
    // SQLite's GLOB would spend more on than it saves.
    const QString ascii = d.isPg() ? QStringLiteral("OCTET_LENGTH(%1) = CHAR_LENGTH(%1)").arg(column)
                                   : QStringLiteral("LENGTH(%1) = LENGTH(CAST(%1 AS BLOB))").arg(column);
    const SqlCond classes = d.isPg() ? SqlCond(QStringLiteral("%1 !~ ? AND %1 ~ ?").arg(column),
                                               {regexClass(points.alphabet(read), true), regexPattern(read)})
                                     : SqlCond(column + QStringLiteral(" GLOB ?"), {globPattern(read)});
    const QString like = asciiLikePattern(read);
    const SqlCond holds = like.isEmpty()
                              ? SqlCond(QStringLiteral("NOT (%1) AND %2").arg(ascii, classes.sql), classes.values)
                              : SqlCond(QStringLiteral("CASE WHEN %1 THEN UPPER(%2) LIKE ? ESCAPE '\\' ELSE %3 END")
                                            .arg(ascii, column, classes.sql),
                                        QVariantList{like} + classes.values);
    // Each character looked for is a code point of its own: a shorter text
    // is left at once.
    const SqlCond longEnough(QStringLiteral("LENGTH(%1) >= ?").arg(column), {int(looked)});
    // Each code point of a stored name reads as one character or more, so a
    // name without marks or blanks at its ends is no longer than its
    // reading: a longer one holds a mark or a blank at an end (looked for
    // last: few rows are left by then).
    const SqlCond longer = markedOrPadded(d, column);
    return longEnough && holds
           && SqlCond(QStringLiteral("LENGTH(%1) <= ? OR %2").arg(column, longer.sql),
                      QVariantList{int(read.size())} + longer.values);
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
