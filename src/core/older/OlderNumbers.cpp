/*
 * Describes a bill number series as a table, a filter, a prefix, a suffix and a length, then finds
 * its next number or tests a number against it. The small builders fill in a NumberSeries for each
 * kind of bill. takeNumber queues on the series' table and then calls proposedNumber, which by
 * itself reserves nothing. typedNumber and numberTaken both split a number into prefix, serial and
 * rest first, so C2/24-25 and C00002/24-25 count as one number.
 */
#include "OlderNumbers.h"

#include "core/entry/ClsEntry.h"
#include "core/routines/DocNumbers.h"
#include "core/routines/NextNumber.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"

namespace older {

namespace {

NumberSeries saleSeries(const QString& prefix, const QString& suffix, const SqlCond& extra = {})
{
    // Length 6 is a one-letter prefix plus five digits, the suffix not counted: C00001, then
    // /23-24.
    return {QStringLiteral("Sale"), SqlCond(QStringLiteral("dbc = 'SALE'")) && extra, prefix, suffix, 6};
}

} // namespace

NumberSeries cashBillSeries(const QString& yearLabel)
{
    return saleSeries(QStringLiteral("C"), QLatin1Char('/') + yearLabel);
}

NumberSeries placeBillSeries(const QString& yearLabel)
{
    return saleSeries(QStringLiteral("D"), QLatin1Char('/') + yearLabel);
}

NumberSeries cashCustomerSeries(QChar letter)
{
    return saleSeries(QString(letter), QString(), SqlCond(QStringLiteral("invtype = ?"), {QString(letter)}));
}

NumberSeries cartingEntrySeries(const QString& yearCode)
{
    // With no prefix the length is five digits alone: 00001/2324.
    return {QStringLiteral("CSAL"), SqlCond(QStringLiteral("dbc = 'CSAL'")), QString(), QLatin1Char('/') + yearCode, 5};
}

NumberSeries cartingRunSeries(QChar letter)
{
    return {QStringLiteral("CSAL"),
            SqlCond(QStringLiteral("dbc = 'CSAL' AND Ent = 'C' AND invtype = ?"), {QString(letter)}),
            QString(letter),
            QString(),
            6};
}

QString proposedNumber(Connection& cn, const NumberSeries& s, bool* ok)
{
    return ClsEntry().GetNextCode(s.table, QStringLiteral("Invno"), s.filter, s.prefix, s.totalLength, s.suffix, &cn,
                                  ok);
}

bool queueForNumbers(Connection& cn, const QString& table) { return QueueForKeys(cn, table, QStringLiteral("Id")); }

QString takeNumber(Connection& cn, const NumberSeries& s, bool* ok)
{
    // The queue must come before the read: a greatest number read earlier could be out of date
    // once another station's row is in.
    if (!queueForNumbers(cn, s.table)) {
        if (ok)
            *ok = false;
        return {};
    }
    return proposedNumber(cn, s, ok);
}

int numberLength(const NumberSeries& s) { return schema::textLength(s.table, QStringLiteral("Invno")); }

QString typedNumber(const NumberSeries& s, const QString& typed)
{
    const typednumber::DocNumber n = typednumber::Split(typed, s.prefix);
    // C2/24-25 splits into C, 2 and /24-25. Prefix and rest match the series, so the serial is
    // padded to 6 - 1 = 5 digits: C00002/24-25.
    if (n.hasSerial() && n.prefix == s.prefix.toUpper() && n.rest == s.suffix.toUpper())
        return typednumber::Written(n, s.totalLength - int(s.prefix.size()));
    return typednumber::Cleaned(typed);
}

bool numberTaken(Connection& cn, const NumberSeries& s, const QString& number, int exceptId, bool* ok)
{
    const SqlCond where =
        s.filter && sameDocNumberIn(QStringLiteral("Invno"), typednumber::Split(number, s.prefix), numberLength(s))
        && SqlCond(QStringLiteral("Id <> ?"), {exceptId});
    bool good = false;
    const QVariant v = cn.scalar(QStringLiteral("SELECT Id FROM %1%2").arg(cn.dialect().ident(s.table), where.where()) +
                                     cn.dialect().limit(1),
                                 where.values, &good);
    if (ok)
        *ok = good;
    // A failed read gives false too, so the caller has to look at *ok before taking the number as
    // free.
    return good && v.isValid() && !v.isNull();
}

} // namespace older
