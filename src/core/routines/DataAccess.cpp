/*
 * Helpers that build short SELECT texts, run them through a Connection, and hand the results back
 * as text. LookupValue and ColumnValues both get their condition from WhereClause and turn cells
 * into text with ValueText, and the FillList overloads load a widget from ColumnValues.
 * FindFieldValue sends no new SQL text: it walks a query the caller has already run and compares
 * cells through sameValue. Failure is kept apart from an empty answer by an empty optional or a
 * false result, so callers have to test that before they use the value.
 */
#include "DataAccess.h"

#include "Decimal.h"
#include "platform/Connection.h"

#include <QComboBox>
#include <QDateTime>
#include <QListWidget>
#include <cmath>

namespace {
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Two values equal for a search: numbers by value (a number column that the
// engine hands over as text still compares as a number), else texts without case.
bool sameValue(const QVariant& cell, const QVariant& wanted)
{
    // A Null cell matches a Null search value and nothing else, so searching for 0 or "" passes
    // over it.
    if (cell.isNull())
        return wanted.isNull();
    // The type of the wanted value decides how to compare. Wanted 5 matches the text cell "5.00",
    // since both become the same Decimal, while a cell such as "5 kg" is not wholly a number and
    // counts as different.
    if (isNumberType(wanted) || wanted.typeId() == qMetaTypeId<Decimal>()) {
        Decimal w = Decimal::fromVariant(wanted);
        Decimal c;
        if (isNumberType(cell))
            c = Decimal::fromVariant(cell);
        else if (!Decimal::tryParse(cell.toString(), &c))
            return false;
        return c == w;
    }
    // Both sides go through ValueText, so a double cell 5.0 matches the wanted text "5".
    return ValueText(cell).compare(ValueText(wanted), Qt::CaseInsensitive) == 0;
}

template <class List>
bool fillList(List* list, Connection& cn, const QString& table, const QString& field, const QString& condition,
              const QVariantList& values, const QString& tail)
{
    if (!list)
        return false;
    list->clear();
    // Rows are gathered here first and added in one go, so a query that fails halfway leaves the
    // widget empty rather than partly filled.
    QStringList rows;
    if (!ColumnValues(cn, table, field, condition, values, tail, &rows))
        return false;
    list->addItems(rows);
    return true;
}
} // namespace

QString WhereClause(const QString& condition)
{
    // A condition of blanks alone counts as empty; otherwise a bare WHERE would break the
    // statement.
    return condition.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

QString ValueText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // The 1e15 bound keeps the cast to qint64 in range. 12.0 gives "12", while 1e15 itself
        // takes the general form below and gives "1e+15".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    // Decimal gets its type id at run time, so it cannot be a case label in the switch above.
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

bool FlagValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    // Decided by the leading number of the text: "-1" is true, "0.00" is false, and a word such as
    // "yes" counts as 0 and so is false.
    return !Decimal::fromText(s).isZero();
}

std::optional<QString> LookupValue(Connection& cn, const QString& table, const QString& field,
                                   const QString& condition, const QVariantList& values)
{
    // All the parts go in through one arg call, so a percent sign and digit inside the condition
    // are not taken for another place marker.
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3%4")
                            .arg(field, table, WhereClause(condition), cn.dialect().limit(1));
    bool ok = false;
    const QVariant v = cn.scalar(sql, values, &ok);
    if (!ok)
        return std::nullopt;
    return ValueText(v);
}

bool ColumnValues(Connection& cn, const QString& table, const QString& field, const QString& condition,
                  const QVariantList& values, const QString& tail, QStringList* out)
{
    // Emptied before the query runs, so rows of an earlier call cannot remain after a failure.
    // With a null out the query still runs and just reports success.
    if (out)
        out->clear();
    QString sql = QStringLiteral("SELECT %1 FROM %2%3").arg(field, table, WhereClause(condition));
    if (!tail.trimmed().isEmpty())
        sql += QLatin1Char(' ') + tail.trimmed();
    return cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
        if (out)
            out->append(ValueText(q.value(0)));
        return true;
    });
}

bool FillList(QComboBox* list, Connection& cn, const QString& table, const QString& field, const QString& condition,
              const QVariantList& values, const QString& tail)
{
    return fillList(list, cn, table, field, condition, values, tail);
}

bool FillList(QListWidget* list, Connection& cn, const QString& table, const QString& field,
              const QString& condition, const QVariantList& values, const QString& tail)
{
    return fillList(list, cn, table, field, condition, values, tail);
}

std::optional<bool> TableExists(Connection& cn, const QString& table)
{
    if (table.trimmed().isEmpty())
        return false;
    const std::optional<bool> t = cn.hasTable(table);
    // A failed read and a found table both end here; a definite no is what leads on to the views.
    if (!t || *t)
        return t;
    return cn.hasView(table);
}

bool FieldExists(const QSqlRecord& record, const QString& name)
{
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool FieldExists(const QSqlQuery& rs, const QString& name) { return FieldExists(rs.record(), name); }

QString FindFieldValue(QSqlQuery& rs, const QString& column, const QVariant& value, const QString& field)
{
    if (!rs.isActive() || !rs.isSelect())
        return {};
    bool onRow = false;
    if (rs.isForwardOnly()) {
        // A forward-only query cannot go back: run it again from the start.
        const bool prepared = !rs.boundValues().isEmpty();
        if (!(prepared ? rs.exec() : rs.exec(rs.lastQuery())))
            return {};
        onRow = rs.next();
    } else {
        onRow = rs.first();
    }
    const QSqlRecord rec = rs.record();
    const int col = rec.indexOf(column);
    const int out = rec.indexOf(field);
    if (col < 0 || out < 0)
        return {};
    // Stops on the match, leaving the query there for the caller to read more fields. Without a
    // match it has moved past the last row.
    for (; onRow; onRow = rs.next())
        if (sameValue(rs.value(col), value))
            return ValueText(rs.value(out));
    return {};
}
