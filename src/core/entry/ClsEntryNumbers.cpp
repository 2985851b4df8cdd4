// ClsEntry: document numbers and codes, "greatest stored number plus one".
//
// A code is an upper-cased prefix, a zero-padded number and an upper-cased
// suffix. The greatest stored number is found in numeric order of the number
// part, and only among codes whose number part is all digits, so that
// 1000000 counts above 999999 and CHX001 is no CH number: no number is
// issued twice. Prefix and suffix are measured in characters as SQL measures
// them (a character outside the basic plane, an emoji, is one), so that the
// stored codes of any prefix are found again.
//
// Serials without prefix and suffix (a year of weighings) are found through
// indexes, whatever the size of the year: among digit strings of one width,
// text order is numeric order, and a wider number is only ever issued once
// the narrower width is used up to its last number (999999). So the greatest
// code in text order is the greatest number unless it is all nines, or
// unless the number after it is already stored in some other width; only
// then is the greatest number taken in numeric order, which an index on the
// numeric value of the column serves (RoyaltyPass has one), and its widest
// stored form found among the forms it can be stored in. A longer code typed
// by hand into a series that has not reached its last number is not taken as
// the series' greatest; the number issued is still one that is not stored in
// any width.
#include "ClsEntry.h"

#include "EntryKeys.h"
#include "core/LoginState.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <optional>

namespace {

// Longer digit strings would not fit a 64-bit number.
constexpr int MaxDigits = 18;

bool allNines(const QString& s) { return !s.isEmpty() && s.count(QLatin1Char('9')) == s.size(); }

// Characters as SQL counts them: a pair of UTF-16 halves is one.
int sqlLength(const QString& s) { return int(s.toUcs4().size()); }

// A digit-only value of at most MaxDigits characters.
QString digitsOnly(const QString& expr)
{
    return QStringLiteral("LENGTH(%1) > 0 AND LENGTH(%1) <= %2 AND TRIM(%1, '0123456789') = ''").arg(expr).arg(MaxDigits);
}

// The widest zero-padded form in which the number is stored, looked up
// through the column's index; invalid when it is stored in none.
QVariant widestStoredForm(Connection& cn, const QString& tbl, const QString& fld, const SqlCond& fltr, qint64 number,
                          bool* ok)
{
    const Dialect& d = cn.dialect();
    // Every stored form has this numeric value too: with it an index on the
    // number serves the look-up as well as one on the text, whichever the
    // planner takes (a server's planner without fresh statistics may take
    // the numeric one and would otherwise read the whole year through it).
    const SqlCond where = SqlCond(d.numCast(d.ident(fld)) + QStringLiteral(" = ?"), {number}) &&
                          storedNumberIn(d.ident(fld), number) && fltr;
    // A form is stored at most once under the filter of a serial (the
    // serial is unique there): a handful of rows, compared here.
    QVariant widest;
    const bool good = cn.forEachRow(QStringLiteral("SELECT %1 FROM %2%3").arg(d.ident(fld), d.ident(tbl), where.where()),
                                    where.values, [&](const QSqlQuery& q) {
                                        if (!widest.isValid() || q.value(0).toString().size() > widest.toString().size())
                                            widest = q.value(0);
                                        return true;
                                    });
    if (ok)
        *ok = good;
    return good ? widest : QVariant();
}

// A value whose text, without the spaces around it (as SQL's TRIM), is
// digits only and at most MaxDigits long; that text.
std::optional<QString> digitsText(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    QString t = v.toString();
    qsizetype b = 0, e = t.size();
    while (b < e && t.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && t.at(e - 1) == QLatin1Char(' '))
        --e;
    t = t.mid(b, e - b);
    if (t.isEmpty() || t.size() > MaxDigits)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t;
}

// Going down the given order under the filter, the first value that is
// digits only. The rows are read a few at a time in that order alone, so
// that an index in that order serves the read (no condition on the text that
// would make a planner doubt it), and a value of another shape is stepped
// over.
std::optional<QString> firstDigitsDown(Connection& cn, const QString& tbl, const QString& fld, const SqlCond& fltr,
                                       const QString& order, bool* ok)
{
    const Dialect& d = cn.dialect();
    int offset = 0;
    for (int page = 8;; page *= 8) {
        std::optional<QString> found;
        int rows = 0;
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 DESC")
                                .arg(d.ident(fld), d.ident(tbl), fltr.where(), order) +
                            d.limit(page) + (offset > 0 ? QStringLiteral(" OFFSET %1").arg(offset) : QString());
        const bool good = cn.forEachRow(sql, fltr.values, [&](const QSqlQuery& q) {
            ++rows;
            found = digitsText(q.value(0));
            return !found;
        });
        if (ok)
            *ok = good;
        if (!good || found || rows < page)
            return found;
        offset += rows;
    }
}

// The greatest digit-only value in numeric order, through an index on the
// numeric value of the column where the table has one; its widest stored
// form when that one is stored in several.
std::optional<QString> greatestByNumber(Connection& cn, const QString& tbl, const QString& fld, const SqlCond& fltr,
                                        bool* ok)
{
    const auto top = firstDigitsDown(cn, tbl, fld, fltr, cn.dialect().numCast(cn.dialect().ident(fld)), ok);
    if (!top || (ok && !*ok))
        return std::nullopt;
    const QVariant widest = widestStoredForm(cn, tbl, fld, fltr, top->toLongLong(), ok);
    if (ok && !*ok)
        return std::nullopt;
    const QString w = widest.toString().trimmed();
    return w.size() > top->size() ? w : *top;
}

// The number part (digits between prefix and suffix) of the code with the
// greatest number; nullopt when no code matches. *ok false when the query
// fails.
std::optional<QString> greatestNumberPart(Connection& cn, const QString& tbl, const QString& fld,
                                          const SqlCond& fltr, const QString& prefix, const QString& suffix, bool* ok)
{
    const Dialect& d = cn.dialect();
    if (prefix.isEmpty() && suffix.isEmpty()) {
        bool good = false;
        const auto top = firstDigitsDown(cn, tbl, fld, fltr, d.ident(fld), &good);
        if (ok)
            *ok = good;
        if (!good || !top)
            return std::nullopt;
        if (!allNines(*top)) {
            const bool after = widestStoredForm(cn, tbl, fld, fltr, top->toLongLong() + 1, ok).isValid();
            if (ok && !*ok)
                return std::nullopt;
            if (!after)
                return *top;
        }
        return greatestByNumber(cn, tbl, fld, fltr, ok);
    }

    const int lp = sqlLength(prefix);
    const int ls = sqlLength(suffix);
    const QString v = QStringLiteral("TRIM(CAST(%1 AS TEXT))").arg(d.ident(fld));
    // Never a negative length: PostgreSQL may work out the part before it
    // has tested the code's length.
    const QString part = QStringLiteral("SUBSTR(%1, %2, CASE WHEN LENGTH(%1) > %3 THEN LENGTH(%1) - %3 ELSE 0 END)")
                             .arg(v)
                             .arg(lp + 1)
                             .arg(lp + ls);
    SqlCond where(QStringLiteral("LENGTH(%1) > %2 AND ").arg(v).arg(lp + ls) + digitsOnly(part));
    if (lp > 0)
        where = where && SqlCond(QStringLiteral("UPPER(SUBSTR(%1, 1, %2)) = ?").arg(v).arg(lp), {prefix});
    if (ls > 0)
        where = where && SqlCond(QStringLiteral("UPPER(SUBSTR(%1, LENGTH(%1) - %2)) = ?").arg(v).arg(ls - 1), {suffix});
    where = where && fltr;
    const QString sql = QStringLiteral("SELECT %1 AS np FROM %2%3 ORDER BY CAST(%1 AS BIGINT) DESC, LENGTH(%1) DESC")
                            .arg(part, d.ident(tbl), where.where()) +
                        d.limit(1);
    bool good = false;
    const QVariant np = cn.scalar(sql, where.values, &good);
    if (ok)
        *ok = good;
    if (!good || !np.isValid() || np.isNull())
        return std::nullopt;
    return np.toString();
}

QString compose(const QString& prefix, qint64 number, int width, const QString& suffix)
{
    return prefix + QString::number(number).rightJustified(width, QLatin1Char('0')) + suffix;
}

qint64 nextAfter(const std::optional<QString>& part) { return (part ? part->toLongLong() : 0) + 1; }

} // namespace

QString ClsEntry::GetNextCode(const QString& tbl, const QString& Fld, const SqlCond& Fltr, const QString& Prefix,
                              int TotLen, const QString& StrSuf, Connection* Cn, bool* ok) const
{
    const QString prefix = Prefix.trimmed().toUpper();
    const QString suffix = StrSuf.trimmed().toUpper();
    bool good = false;
    const auto part = greatestNumberPart(entry::connOrYear(Cn), tbl, Fld, Fltr, prefix, suffix, &good);
    if (ok)
        *ok = good;
    if (!good)
        return {};
    // The width of the last stored number; TotLen sets only the first.
    int width = part ? int(part->size()) : TotLen - sqlLength(prefix);
    const qint64 number = nextAfter(part);
    width = qMax(width, int(QString::number(number).size()));
    return compose(prefix, number, width, suffix);
}

QString ClsEntry::CrtGetNextCode(const QString& tbl, const QString& Fld, const SqlCond& Fltr, const QString& Prefix,
                                 int TotLen, const QString& StrSuf, bool* ok) const
{
    const QString prefix = Prefix.trimmed().toUpper();
    const QString suffix = StrSuf.trimmed().toUpper();
    bool good = false;
    const auto part = greatestNumberPart(CnYear(), tbl, Fld, Fltr, prefix, suffix, &good);
    if (ok)
        *ok = good;
    if (!good)
        return {};
    int width = TotLen - sqlLength(prefix);
    if (part) {
        if (!prefix.isEmpty())
            width = qMin(int(part->size()) + sqlLength(suffix), TotLen - 1); // at most TotLen - 1 after the prefix
        else
            width = TotLen > 0 ? TotLen : int(part->size()) + sqlLength(suffix);
    }
    return compose(prefix, nextAfter(part), width, suffix);
}

QString ClsEntry::GetNextBillNo(const QString& tbl, const SqlCond& Fltr, const QString& Prefix, int TotLen,
                                const QString& StrSuf, Connection* Cn, bool* ok) const
{
    Q_UNUSED(StrSuf) // bill numbers carry no suffix
    Connection& cn = entry::connOrYear(Cn);
    const Dialect& d = cn.dialect();
    bool good = false;
    const QVariant top = cn.scalar(QStringLiteral("SELECT MAX(%1) FROM %2%3")
                                       .arg(d.numCast(QStringLiteral("InvId")), d.ident(tbl), Fltr.where()),
                                   Fltr.values, &good);
    if (ok)
        *ok = good;
    if (!good)
        return {};
    return compose(Prefix, top.toLongLong() + 1, TotLen, QString());
}
