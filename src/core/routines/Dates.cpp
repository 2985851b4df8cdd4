/*
 * Converts dates between screen text, database values and QDate, with an invalid QDate standing
 * for "no date" throughout. FormatDate relies on WriteDate for the usual years, and DateFromDb
 * tries a quick read of ISO text before it turns to Qt's parser and then ParseDate. The month
 * helpers pass an invalid date on as invalid.
 */
#include "Dates.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cstring>

// Writes exactly 10 characters and no ending zero, so the caller must use the returned length. The
// year is split by division: 2024 gives 2, 20 % 10 = 0, 202 % 10 = 2 and 4.
int WriteDate(char* out, const QDate& d)
{
    if (!d.isValid())
        return 0;
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (year < 1000 || year > 9999)
        return -1;
    // Composed directly: a long list formats a date per row, and the
    // format string would be read again for each.
    const char text[10] = {char('0' + day / 10),       char('0' + day % 10),        '-',
                           char('0' + month / 10),     char('0' + month % 10),      '-',
                           char('0' + year / 1000),    char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                           char('0' + year % 10)};
    std::memcpy(out, text, sizeof text);
    return int(sizeof text);
}

QString FormatDate(const QDate& d)
{
    char text[10];
    const int n = WriteDate(text, d);
    // A length of 0 gives empty text; -1, for a year outside 1000 to 9999, leaves the work to Qt's
    // formatter.
    return n >= 0 ? QString::fromLatin1(text, n) : d.toString(QStringLiteral("dd-MM-yyyy"));
}

QDate ParseDate(const QString& text)
{
    static const QRegularExpression dmy(QStringLiteral("^\\s*(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})\\s*$"));
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    QRegularExpressionMatch m = dmy.match(text);
    // Day comes first, so 05-03-2024 is 5 March. An impossible day such as 31-02-2024 fits the
    // pattern but makes an invalid QDate, which is returned as it is.
    if (m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    m = iso.match(text);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

QDate DateFromDb(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // The stored form "yyyy-MM-dd" (a time may follow) read directly: a long
    // list reads a date or more per row.
    if (v.typeId() == QMetaType::QString) {
        // Reads the string inside the variant without copying it. The cast is valid because the
        // type id was tested just above, and the reference lasts as long as v.
        const QString& text = *static_cast<const QString*>(v.constData());
        const auto digit = [&](int i) { return text.size() > i && text[i] >= u'0' && text[i] <= u'9'; };
        const auto number = [&](int from, int n) {
            int value = 0;
            for (int i = from; i < from + n; ++i)
                value = value * 10 + (text[i].unicode() - u'0');
            return value;
        };
        // The length test has to come before text[4] and text[7] are read; digit() checks the
        // length by itself.
        if (digit(0) && digit(1) && digit(2) && digit(3) && text.size() >= 10 && text[4] == u'-' && digit(5) &&
            digit(6) && text[7] == u'-' && digit(8) && digit(9) && (text.size() == 10 || !digit(10))) {
            const QDate d(number(0, 4), number(5, 2), number(8, 2));
            // An impossible date such as 2024-02-31 is not returned here but goes on to the slower
            // parsers, which give an invalid date.
            if (d.isValid())
                return d;
        }
    }
    const QString s = v.toString().trimmed();
    // The first 10 characters drop a time that follows the date. ParseDate then gets the whole
    // text, which covers forms such as 5/3/2024.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = ParseDate(s);
    return d;
}

QVariant DateToDb(const QDate& d)
{
    // The Null keeps the QDate type, so the value bound is still a date and not an untyped Null.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QDate FirstDayOfMonth(const QDate& d)
{
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

QDate LastDayOfMonth(const QDate& d)
{
    // daysInMonth takes leap years into account: any day in February 2024 gives the 29th.
    return d.isValid() ? QDate(d.year(), d.month(), d.daysInMonth()) : QDate();
}
