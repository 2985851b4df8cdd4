/*
 * Turns text, times and amounts into display form, and builds the settings for two local SQLite
 * files. Times and amounts are worked out in Decimal and become text through Format. Nothing is
 * opened here: the textual descriptions take their path from the same parameters a caller would
 * connect with.
 */
#include "Utility.h"

#include "Numbers.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"

QString ProperCase(const QString& text)
{
    QString out = text;
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        // Whatever follows a blank uses up the word start, a digit or a bracket included, so
        // "(abc" stays "(abc".
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

QString TimeToMinutes(const Decimal& hoursDotMinutes)
{
    const Decimal hours = hoursDotMinutes.floored();
    // The part after the point is taken as minutes without a limit of 59: 2.75 gives 75 + 120 =
    // 195.
    const Decimal minutes = (hoursDotMinutes - hours) * Decimal(100);
    return Format(minutes + hours * Decimal(60), u"####0");
}

QString MinutesToHours(const Decimal& minutes)
{
    const Decimal hours = (minutes / Decimal(60)).floored();
    const Decimal rest = (minutes - hours * Decimal(60)) / Decimal(100);
    Decimal result = rest >= Decimal::fromText(QStringLiteral("0.59")) ? hours + Decimal(1) : hours + rest;
    if (result <= Decimal(0))
        result = Decimal(0);
    return Format(result, u"######0.00");
}

QString FormatIndianAmount(Decimal& amount, int decimals)
{
    amount = amount.round(2, RoundMode::HalfEven);
    const bool negative = amount.isNegative();
    const QString fixed = Format(amount.abs(), decimals == 3 ? u"######0.000" : u"######0.00");
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString whole = fixed.left(point);
    const QString fraction = fixed.mid(point);
    if (whole.size() > 3) {
        QString grouped = whole.right(3);
        whole.chop(3);
        // For 7654321 the 321 is split off first, then pairs from the right give 54,321 and
        // 76,54,321. A single digit left over forms the last group, as right() and chop() accept a
        // count beyond the length.
        while (!whole.isEmpty()) {
            grouped.prepend(whole.right(2) + QLatin1Char(','));
            whole.chop(2);
        }
        whole = grouped;
    }
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

static ConnectionParams localFile(const QString& name)
{
    ConnectionParams p;
    p.driver = QStringLiteral("QSQLITE");
    p.database = AppEnv::path(name);
    return p;
}

ConnectionParams GetSmsDbConnectionParams() { return localFile(QStringLiteral("SMS.db")); }
ConnectionParams GetConfigDbConnectionParams() { return localFile(QStringLiteral("OrvexConfig.ini")); }

QString GetSmsDbConnectionString()
{
    return QStringLiteral("Driver=QSQLITE;Data Source=") + GetSmsDbConnectionParams().database;
}

QString GetConfigDbConnectionString()
{
    return QStringLiteral("Driver=QSQLITE;Data Source=") + GetConfigDbConnectionParams().database;
}
