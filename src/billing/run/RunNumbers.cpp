#include "RunNumbers.h"

#include "core/routines/DocNumbers.h"
#include "core/routines/Numbers.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"

#include <QSet>
#include <QSqlQuery>

#include <limits>
#include <memory>

namespace billrun {

namespace {

// The bills of a table: every row of its document code.
SqlCond bookOf(const QString& table) { return SqlCond(QStringLiteral("dbc = ?"), {table.toUpper()}); }

const QString kNumber = QStringLiteral("UPPER(TRIM(Invno))");

QString upperTrimmed(const QString& number) { return number.trimmed().toUpper(); }

// The digits of a number of the series' form (its prefix, digits, its
// suffix; blanks around and letter case ignored); "" for another form.
QString digitsOf(const older::NumberSeries& s, const QString& number)
{
    const QString n = upperTrimmed(number);
    const QString prefix = s.prefix.toUpper();
    const QString suffix = s.suffix.toUpper();
    if (n.size() <= prefix.size() + suffix.size() || !n.startsWith(prefix) || !n.endsWith(suffix))
        return {};
    const QString digits = n.mid(prefix.size(), n.size() - prefix.size() - suffix.size());
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    return digits;
}

// The serial of a number of the series' form, its digits without the zeros
// before them, whatever their count; "" for another form. Serials are
// compared so, never as numbers that a long one would overflow.
QString serialOf(const older::NumberSeries& s, const QString& number)
{
    return typednumber::DocNumber{QString(), digitsOf(s, number), QString()}.significant();
}

// The number after one of the series' form: its digits plus one, as wide as
// they were (wider when they must be).
QString following(const older::NumberSeries& s, const QString& number)
{
    return s.prefix.toUpper() + typednumber::FollowingDigits(digitsOf(s, number)) + s.suffix.toUpper();
}

// The serials of the book's numbers of the series' form that counting on
// from `from` may meet, in whatever width they are written: as long as it
// and not below it, or longer, or shorter but with as many digits as its
// serial has (one typed without its zeros). Read once per run.
bool takenFrom(Connection& cn, const older::NumberSeries& s, const QString& from, QSet<QString>* out)
{
    const QString v = QStringLiteral("TRIM(Invno)");
    const QString n = upperTrimmed(from);
    const int lp = int(s.prefix.size());
    const int ls = int(s.suffix.size());
    const int fewest = lp + ls + int(qMax<qsizetype>(serialOf(s, n).size(), 1));
    // The engines compare texts of equal length position by position.
    const QString bytewise = cn.dialect().isPg() ? QStringLiteral(" COLLATE \"C\"") : QString();
    SqlCond where = bookOf(s.table);
    if (lp > 0)
        where = where && SqlCond(QStringLiteral("UPPER(SUBSTR(%1, 1, %2)) = ?").arg(v).arg(lp), {s.prefix.toUpper()});
    if (ls > 0)
        where = where && SqlCond(QStringLiteral("UPPER(SUBSTR(%1, LENGTH(%1) - %2)) = ?").arg(v).arg(ls - 1),
                                 {s.suffix.toUpper()});
    where = where
            && SqlCond(QStringLiteral(
                           "LENGTH(%1) > ? OR (LENGTH(%1) = ? AND %2%3 >= ?) OR (LENGTH(%1) < ? AND LENGTH(%1) >= ?)")
                           .arg(v, kNumber, bytewise),
                       {int(n.size()), int(n.size()), n, int(n.size()), fewest});
    return cn.forEachRow(QStringLiteral("SELECT %1 FROM %2").arg(kNumber, cn.dialect().ident(s.table)) + where.where(),
                         where.values, [&](const QSqlQuery& q) {
                             const QString serial = serialOf(s, q.value(0).toString());
                             if (!serial.isEmpty())
                                 out->insert(serial);
                             return true;
                         });
}

// The first number from `number` (of the series' form) on whose serial is
// not taken.
QString firstFree(const older::NumberSeries& s, QString number, const QSet<QString>& taken)
{
    while (taken.contains(serialOf(s, number)))
        number = following(s, number);
    return number;
}

} // namespace

bool NumberInBook(Connection& cn, const QString& table, const QString& number, int exceptId, bool* ok)
{
    const SqlCond where = bookOf(table)
                          && sameDocNumberIn(QStringLiteral("Invno"), typednumber::Split(number),
                                             schema::textLength(table, QStringLiteral("Invno")))
                          && SqlCond(QStringLiteral("Id <> ?"), {exceptId});
    bool good = false;
    const QVariant v = cn.scalar(QStringLiteral("SELECT Id FROM %1%2").arg(cn.dialect().ident(table), where.where())
                                     + cn.dialect().limit(1),
                                 where.values, &good);
    if (ok)
        *ok = good;
    return good && v.isValid() && !v.isNull();
}

QString ProposedNumber(Connection& cn, const older::NumberSeries& series, bool* ok)
{
    bool good = false;
    const QString proposal = older::proposedNumber(cn, series, &good);
    QSet<QString> taken;
    good = good && takenFrom(cn, series, proposal, &taken);
    if (ok)
        *ok = good;
    return good ? firstFree(series, proposal, taken) : QString();
}

QString NumberTakenMessage()
{
    return QStringLiteral("This Invoice No Already Exists. Enter Some Other value for Invoice No");
}

int BillBookOf(const QString& number)
{
    // A typed first number has at most MaxSerial's digits (a longer one is
    // refused); a longer one a series' stored numbers lead to gives its
    // book while the column holds it, and the last book it holds beyond.
    const qint64 book = qMax<qint64>(0, ValInt(number.trimmed().mid(1))) / 100 + 1;
    return int(qMin<qint64>(book, std::numeric_limits<int>::max()));
}

Numbering SeriesNumbering(const older::NumberSeries& series, const QString& firstNumber, bool numberProposed,
                          bool withBook)
{
    // What the run has read of its table, once its other writers wait:
    // the numbers taken from the first on, and the run's next number.
    struct Counting {
        QSet<QString> taken;
        QString next;
    };
    auto counting = std::make_shared<Counting>();
    return [=](Connection& cn, int index, Number* out, Refusal* refusal) {
        bool ok = false;
        QString number;
        if (index == 0) {
            const QString typed = older::typedNumber(series, firstNumber);
            const bool typedUsed = !numberProposed && !typed.isEmpty();
            // Its serial gives the bill's book: one too long for it is refused.
            if (typedUsed && withBook && SerialTooLong(typed, series.prefix)) {
                *refusal = {SerialTooLongMessage(QStringLiteral("Invoice No"), typed, series.prefix),
                            QStringLiteral("Invalid Invoice No")};
                return false;
            }
            if (typedUsed) {
                const bool taken = NumberInBook(cn, series.table, typed, 0, &ok);
                if (!ok)
                    return false;
                if (taken) {
                    *refusal = {NumberTakenMessage(), QStringLiteral("Stop !!!")};
                    return false;
                }
                number = typed;
            } else {
                number = older::takeNumber(cn, series, &ok);
                if (!ok)
                    return false;
            }
            // A typed number of another form: the later bills go on from
            // the series' own next number.
            const bool ofSeries = !digitsOf(series, number).isEmpty();
            const QString countFrom = ofSeries ? number : older::proposedNumber(cn, series, &ok);
            if ((!ofSeries && !ok) || !takenFrom(cn, series, countFrom, &counting->taken))
                return false;
            if (!typedUsed)
                number = firstFree(series, number, counting->taken);
            counting->next = ofSeries ? following(series, number) : countFrom;
        } else {
            number = firstFree(series, counting->next, counting->taken);
            counting->next = following(series, number);
        }
        if (const QString serial = serialOf(series, number); !serial.isEmpty())
            counting->taken.insert(serial);
        out->number = number;
        if (withBook)
            out->columns = RowValues{{QStringLiteral("BillBookNo"), BillBookOf(number)}};
        return true;
    };
}

} // namespace billrun
