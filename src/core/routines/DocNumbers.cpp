/*
 * Matches a typed document number against stored ones in two ways: as an SQL condition over the
 * written forms of the number, and as a search through a list in memory. The list searches make
 * two passes, exact text first and then series, serial and year through sameNumberAt, so an exact
 * entry wins even when a looser match stands before it. A separate pair tests a new number's
 * serial and words its refusal.
 */
#include "DocNumbers.h"

#include "platform/NumberList.h"

SqlCond sameDocNumberIn(const QString& column, const typednumber::DocNumber& number, int maxLength)
{
    QVariantList forms;
    for (const QString& f : typednumber::Forms(number, maxLength))
        forms << f;
    // One placeholder is written per form, so three forms give "IN (?, ?, ?)" and the texts
    // themselves are bound, in the same order.
    return SqlCond(QStringLiteral("UPPER(TRIM(%1)) IN (").arg(column)
                       + QStringList(forms.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'),
                   forms);
}

bool SerialTooLong(const QString& typed, const QString& prefix)
{
    return typednumber::Split(typed, prefix).serialTooBig();
}

QString SerialTooLongMessage(const QString& caption, const QString& typed, const QString& prefix)
{
    const QString digits = typednumber::Split(typed, prefix).significant();
    // The limit shown is the count of digits in MaxSerial, not its value. All five texts go into
    // one arg call, which fills the places in a single pass, so a "%1" typed by the clerk is not
    // replaced in turn.
    return QStringLiteral("%1 %2 is too long: a new %1 can have at most %3 digits (%4 has %5).")
        .arg(caption, typednumber::Cleaned(typed), QString::number(QString::number(typednumber::MaxSerial).size()),
             digits, QString::number(digits.size()));
}

namespace {

// The first stored number that is the typed one by series, serial and year.
qsizetype sameNumberAt(qsizetype count, const std::function<QString(qsizetype)>& at, const QString& typed)
{
    const typednumber::DocNumber n = typednumber::Split(typed);
    // A text with neither series nor serial names no document, so the search ends before a stored
    // number is read.
    if (n.prefix.isEmpty() && !n.hasSerial())
        return -1;
    for (qsizetype i = 0; i < count; ++i)
        if (typednumber::IsStored(n, at(i)))
            return i;
    return -1;
}

} // namespace

qsizetype indexOfNumber(qsizetype count, const std::function<QString(qsizetype)>& at, const QString& typed)
{
    for (qsizetype i = 0; i < count; ++i)
        if (at(i) == typed)
            return i;
    return sameNumberAt(count, at, typed);
}

qsizetype indexOfNumber(const QStringList& list, const QString& typed)
{
    const qsizetype exact = list.indexOf(typed);
    return exact >= 0 ? exact
                      : sameNumberAt(
                          list.size(), [&list](qsizetype i) { return list.at(i); }, typed);
}

qsizetype indexOfNumber(const NumberList& list, const QString& typed)
{
    const qsizetype exact = list.indexOf(typed);
    return exact >= 0 ? exact
                      : sameNumberAt(
                          list.size(), [&list](qsizetype i) { return list.at(i); }, typed);
}
