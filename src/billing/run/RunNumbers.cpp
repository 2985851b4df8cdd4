#include "RunNumbers.h"

#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QSet>
#include <QSqlQuery>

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

// The number after one of the series' form: its digits plus one, as wide as
// they were (wider when they must be).
QString following(const older::NumberSeries& s, const QString& number)
{
    const QString digits = digitsOf(s, number);
    const QString next = QString::number(digits.toLongLong() + 1);
    return s.prefix.toUpper() + next.rightJustified(digits.size(), QLatin1Char('0')) + s.suffix.toUpper();
}

// The numbers of the book of the series' form that counting on from `from`
// may meet: as long as it and not below it, or longer. Read once per run.
bool takenFrom(Connection& cn, const older::NumberSeries& s, const QString& from, QSet<QString>* out)
{
    const QString v = QStringLiteral("TRIM(Invno)");
    const QString n = upperTrimmed(from);
    const int lp = int(s.prefix.size());
    const int ls = int(s.suffix.size());
    // The engines compare texts of equal length position by position.
    const QString bytewise = cn.dialect().isPg() ? QStringLiteral(" COLLATE \"C\"") : QString();
    SqlCond where = bookOf(s.table);
    if (lp > 0)
        where = where && SqlCond(QStringLiteral("UPPER(SUBSTR(%1, 1, %2)) = ?").arg(v).arg(lp), {s.prefix.toUpper()});
    if (ls > 0)
        where = where && SqlCond(QStringLiteral("UPPER(SUBSTR(%1, LENGTH(%1) - %2)) = ?").arg(v).arg(ls - 1),
                                 {s.suffix.toUpper()});
    where = where && SqlCond(QStringLiteral("LENGTH(%1) > ? OR (LENGTH(%1) = ? AND %2%3 >= ?)").arg(v, kNumber, bytewise),
                             {int(n.size()), int(n.size()), n});
    return cn.forEachRow(QStringLiteral("SELECT %1 FROM %2").arg(kNumber, cn.dialect().ident(s.table)) + where.where(),
                         where.values, [&](const QSqlQuery& q) {
                             out->insert(q.value(0).toString());
                             return true;
                         });
}

// The first number from `number` on that is not taken.
QString firstFree(const older::NumberSeries& s, QString number, const QSet<QString>& taken)
{
    while (taken.contains(upperTrimmed(number)))
        number = following(s, number);
    return number;
}

} // namespace

bool NumberInBook(Connection& cn, const QString& table, const QString& number, int exceptId, bool* ok)
{
    const SqlCond where = bookOf(table)
        && SqlCond(kNumber + QStringLiteral(" = ? AND Id <> ?"), {upperTrimmed(number), exceptId});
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
    return int(ValInt(number.trimmed().mid(1)) / 100) + 1;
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
            const QString typed = firstNumber.trimmed();
            const bool typedUsed = !numberProposed && !typed.isEmpty();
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
        counting->taken.insert(upperTrimmed(number));
        out->number = number;
        if (withBook)
            out->columns = RowValues{{QStringLiteral("BillBookNo"), BillBookOf(number)}};
        return true;
    };
}

} // namespace billrun
