// ClsEntry: document numbers and codes, "greatest stored number plus one".
//
// A code is an upper-cased prefix, a zero-padded number and an upper-cased
// suffix. The greatest stored number is found in numeric order of the number
// part, and only among codes whose number part is all digits, so that
// 1000000 counts above 999999 and CHX001 is no CH number: no number is
// issued twice.
//
// Serials without prefix and suffix (a year of weighings) are found through
// the column's index: among digit strings of one width, text order is
// numeric order, and a wider number is only ever issued once the narrower
// width is used up to its last number (999999). So the greatest code in text
// order is the greatest number unless it is all nines, or unless the number
// after it is already stored in some other width; only then are the numbers
// compared one by one. A longer code typed by hand into a series that has
// not reached its last number is not taken as the series' greatest; the
// number issued is still one that is not stored in any width.
#include "ClsEntry.h"

#include "Connection.h"
#include "EntryKeys.h"
#include "LoginState.h"

#include <optional>

namespace {

// Longer digit strings would not fit a 64-bit number.
constexpr int MaxDigits = 18;

// The number part (digits between prefix and suffix) of the code with the
// greatest number; nullopt when no code matches. *ok false when the query
// fails.
bool allNines(const QString& s) { return !s.isEmpty() && s.count(QLatin1Char('9')) == s.size(); }

// A digit-only value of at most MaxDigits characters.
QString digitsOnly(const QString& expr)
{
    return QStringLiteral("LENGTH(%1) > 0 AND LENGTH(%1) <= %2 AND TRIM(%1, '0123456789') = ''").arg(expr).arg(MaxDigits);
}

// Whether the number is stored in any zero-padded width, looked up through
// the column's index.
bool storedInAnyWidth(Connection& cn, const QString& tbl, const QString& fld, const SqlCond& fltr, qint64 number,
                      bool* ok)
{
    const QString digits = QString::number(number);
    QVariantList forms;
    QStringList marks;
    for (qsizetype w = digits.size(); w <= MaxDigits; ++w) {
        forms << digits.rightJustified(w, QLatin1Char('0'));
        marks << QStringLiteral("?");
    }
    const Dialect& d = cn.dialect();
    const SqlCond where = SqlCond(d.ident(fld) + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) +
                                      QLatin1Char(')'),
                                  forms) &&
                          fltr;
    bool good = false;
    const bool found =
        cn.scalar(QStringLiteral("SELECT 1 FROM ") + d.ident(tbl) + where.where() + d.limit(1), where.values, &good)
            .isValid();
    if (ok)
        *ok = good;
    return found;
}

std::optional<QString> greatestNumberPart(Connection& cn, const QString& tbl, const QString& fld,
                                          const SqlCond& fltr, const QString& prefix, const QString& suffix, bool* ok)
{
    const Dialect& d = cn.dialect();
    if (prefix.isEmpty() && suffix.isEmpty()) {
        const QString v = QStringLiteral("TRIM(CAST(%1 AS TEXT))").arg(d.ident(fld));
        const SqlCond where = SqlCond(digitsOnly(v)) && fltr;
        bool good = false;
        const QVariant top = cn.scalar(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 DESC")
                                               .arg(v, d.ident(tbl), where.where(), d.ident(fld)) +
                                           d.limit(1),
                                       where.values, &good);
        if (ok)
            *ok = good;
        if (!good || !top.isValid() || top.isNull())
            return std::nullopt;
        if (!allNines(top.toString()) && !storedInAnyWidth(cn, tbl, fld, fltr, top.toString().toLongLong() + 1, ok))
            return top.toString();
        if (ok && !*ok)
            return std::nullopt;
    }

    const int lp = int(prefix.size());
    const int ls = int(suffix.size());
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
    int width = part ? int(part->size()) : TotLen - int(prefix.size());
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
    int width = TotLen - int(prefix.size());
    if (part) {
        if (!prefix.isEmpty())
            width = qMin(int(part->size() + suffix.size()), TotLen - 1); // at most TotLen - 1 after the prefix
        else
            width = TotLen > 0 ? TotLen : int(part->size() + suffix.size());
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
