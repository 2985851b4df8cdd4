/*
 * Converts values between the database and row members, and builds the column names and SELECT
 * text that the table templates use. Reading and writing go through matching intOf/bindOf style
 * pairs.
 */
#include "OlderFields.h"

#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"

namespace older {

int intOf(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
Decimal decimalOf(const QVariant& v) { return Decimal::fromVariant(v); }
QDate dateOf(const QVariant& v) { return DateFromDb(v); }
bool flagOf(const QVariant& v) { return FlagValue(v); }
double doubleOf(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

QVariant bindOf(int v) { return v; }
// A text is stored as given; an empty one as the empty text, never Null, so
// that conditions such as BILLNO = '' find it.
QVariant bindOf(const QString& v) { return v.isNull() ? QString(QLatin1String("")) : v; }
QVariant bindOf(const Decimal& v) { return v.toVariant(); }
QVariant bindOf(const QDate& v) { return DateToDb(v); }
QVariant bindOf(bool v) { return v ? 1 : 0; }
QVariant bindOf(double v) { return v; }

// Built once, so the returned reference stays valid. Slot 2 is names[1]: vaton2, vatp2, vata2,
// avatp2, avata2, the order in which rowFrom reads the five values and valuesOf writes them.
const QStringList& slotColumns(int n)
{
    static const std::vector<QStringList> names = [] {
        std::vector<QStringList> all;
        for (int i = 1; i <= kMostSlots; ++i) {
            const QString s = QString::number(i);
            all.push_back({QStringLiteral("vaton") + s, QStringLiteral("vatp") + s, QStringLiteral("vata") + s,
                           QStringLiteral("avatp") + s, QStringLiteral("avata") + s});
        }
        return all;
    }();
    Q_ASSERT(n >= 1 && n <= kMostSlots);
    return names[size_t(n - 1)];
}

// Columns and table are quoted by the dialect; orderBy is appended as it stands, so the caller
// quotes names there. The condition brings its own WHERE, hence no blank before %3.
QString selectSql(const Dialect& d, const char* table, const QStringList& columns, const SqlCond& where,
                  const QString& orderBy)
{
    QStringList c;
    for (const QString& col : columns)
        c << d.ident(col);
    QString sql = QStringLiteral("SELECT %1 FROM %2%3")
                      .arg(c.join(QStringLiteral(", ")), d.ident(QLatin1String(table)), where.where());
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

} // namespace older
