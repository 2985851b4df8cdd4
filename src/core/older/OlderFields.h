#pragma once
// The older document-coded tables are read and written through one small
// description per table: its name, its key and, for each column, the member
// of the row struct that holds it. A reader selects exactly those columns
// under a bound condition; a writer turns a row into ordered (column, value)
// pairs for RowWriter. Nothing here touches a widget.
//
//     const TableOf<Mine>& t = mineTable();
//     QList<Mine> mines;
//     if (!readRows(cn, t, SqlCond("mcode = ?", {5}), "mname", &mines)) ... cn.errorText()
#include "core/routines/Decimal.h"
#include "core/routines/NextNumber.h"
#include "core/routines/SqlCond.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace older {

// One GST summary slot of an older bill: the amount taxed at one rate and
// the two parts of the tax (SGST and CGST, or IGST and nothing).
struct TaxSlot {
    Decimal vatOn, vatP, vatA, aVatP, aVatA;
    bool operator==(const TaxSlot&) const = default;
};

template <class Row>
struct Field {
    const char* column;
    std::variant<int Row::*, QString Row::*, Decimal Row::*, QDate Row::*, bool Row::*, double Row::*> member;
};

template <class Row>
struct TableOf {
    const char* table;
    const char* key; // the key column; nullptr for a table without one
    std::vector<Field<Row>> fields;
    // Bills: the tax summary slots vaton1.. avataN kept in this member.
    std::vector<TaxSlot> Row::* slotMember = nullptr;
    int slotCount = 0;
};

// Conversions between the database and the row members.
int intOf(const QVariant& v);
QString textOf(const QVariant& v);
Decimal decimalOf(const QVariant& v);
QDate dateOf(const QVariant& v);
bool flagOf(const QVariant& v);
double doubleOf(const QVariant& v);
QVariant bindOf(int v);
QVariant bindOf(const QString& v);
QVariant bindOf(const Decimal& v);
QVariant bindOf(const QDate& v);
QVariant bindOf(bool v);
QVariant bindOf(double v);
// Most tax summary slots a bill table has.
constexpr int kMostSlots = 5;
// The five column names of slot n (1-based, up to kMostSlots): vaton<n>, vatp<n>, vata<n>, avatp<n>, avata<n>.
const QStringList& slotColumns(int n);

template <class Row>
QStringList columnsOf(const TableOf<Row>& t)
{
    QStringList c;
    for (const Field<Row>& f : t.fields)
        c << QLatin1String(f.column);
    for (int n = 1; n <= t.slotCount; ++n)
        c << slotColumns(n);
    return c;
}

// The row of a query that selected columnsOf(t), read by position.
template <class Row>
Row rowFrom(const QSqlQuery& q, const TableOf<Row>& t)
{
    Row row;
    int at = 0;
    for (const Field<Row>& f : t.fields) {
        const QVariant v = q.value(at++);
        std::visit(
            [&](auto m) {
                using M = std::remove_reference_t<decltype(row.*m)>;
                if constexpr (std::is_same_v<M, int>)
                    row.*m = intOf(v);
                else if constexpr (std::is_same_v<M, QString>)
                    row.*m = textOf(v);
                else if constexpr (std::is_same_v<M, Decimal>)
                    row.*m = decimalOf(v);
                else if constexpr (std::is_same_v<M, QDate>)
                    row.*m = dateOf(v);
                else if constexpr (std::is_same_v<M, bool>)
                    row.*m = flagOf(v);
                else
                    row.*m = doubleOf(v);
            },
            f.member);
    }
    if (t.slotMember) {
        std::vector<TaxSlot>& s = row.*(t.slotMember);
        s.assign(size_t(t.slotCount), TaxSlot{});
        for (TaxSlot& x : s) {
            x = {decimalOf(q.value(at)), decimalOf(q.value(at + 1)), decimalOf(q.value(at + 2)),
                 decimalOf(q.value(at + 3)), decimalOf(q.value(at + 4))};
            at += 5;
        }
    }
    return row;
}

// Every column of the description with the row's value, in its order; the
// slots the row does not have are written 0.
template <class Row>
RowValues valuesOf(const Row& row, const TableOf<Row>& t)
{
    RowValues v;
    for (const Field<Row>& f : t.fields)
        std::visit([&](auto m) { v.add(QLatin1String(f.column), bindOf(row.*m)); }, f.member);
    if (t.slotMember) {
        const std::vector<TaxSlot>& s = row.*(t.slotMember);
        for (int n = 1; n <= t.slotCount; ++n) {
            const QStringList& c = slotColumns(n);
            const TaxSlot x = n <= int(s.size()) ? s[size_t(n - 1)] : TaxSlot{};
            v.add(c[0], bindOf(x.vatOn)).add(c[1], bindOf(x.vatP)).add(c[2], bindOf(x.vatA));
            v.add(c[3], bindOf(x.aVatP)).add(c[4], bindOf(x.aVatA));
        }
    }
    return v;
}

// "SELECT <the columns> FROM table [WHERE ...] [ORDER BY orderBy]".
QString selectSql(const Dialect& d, const char* table, const QStringList& columns, const SqlCond& where,
                  const QString& orderBy);

// The rows under the condition, in the order given; false on a database
// error (the connection keeps it).
template <class Row>
bool readRows(Connection& cn, const TableOf<Row>& t, const SqlCond& where, const QString& orderBy, QList<Row>* out)
{
    out->clear();
    return cn.forEachRow(selectSql(cn.dialect(), t.table, columnsOf(t), where, orderBy), where.values,
                         [&](const QSqlQuery& q) {
                             out->append(rowFrom(q, t));
                             return true;
                         });
}

// The first row under the condition in that order; none when there is no
// row or on a database error (*ok false then).
template <class Row>
std::optional<Row> readFirst(Connection& cn, const TableOf<Row>& t, const SqlCond& where, const QString& orderBy,
                             bool* ok = nullptr)
{
    std::optional<Row> found;
    const bool good = cn.forEachRow(selectSql(cn.dialect(), t.table, columnsOf(t), where, orderBy) +
                                        cn.dialect().limit(1),
                                    where.values, [&](const QSqlQuery& q) {
                                        found = rowFrom(q, t);
                                        return false;
                                    });
    if (ok)
        *ok = good;
    return good ? found : std::nullopt;
}

// The row of that key.
template <class Row>
std::optional<Row> readByKey(Connection& cn, const TableOf<Row>& t, const QVariant& key, bool* ok = nullptr)
{
    return readFirst(cn, t, SqlCond(cn.dialect().ident(QLatin1String(t.key)) + QStringLiteral(" = ?"), {key}),
                     QString(), ok);
}

// A bill row (members id and invno) written with the next key of its table,
// taken here (row.id is set), its number without surrounding blanks.
template <class Row>
bool insertBill(Connection& cn, const TableOf<Row>& t, Row& row)
{
    const QString table = QLatin1String(t.table);
    const NextNumberInsert r = InsertWithNextNumber(cn, table, QLatin1String(t.key), [&](int id) {
        Row written = row;
        written.id = id;
        written.invno = written.invno.trimmed();
        return RowWriter(cn, table).insert(valuesOf(written, t)).ok;
    });
    if (r.ok)
        row.id = r.key;
    return r.ok;
}

// Rewrites every column of the stored bill row.id; *found false when it is gone.
template <class Row>
bool updateBill(Connection& cn, const TableOf<Row>& t, const Row& row, bool* found = nullptr)
{
    Row written = row;
    written.invno = written.invno.trimmed();
    const QString key = QLatin1String(t.key);
    const RowWrite w = RowWriter(cn, QLatin1String(t.table))
                           .update(valuesOf(written, t).without(key), key + QStringLiteral(" = ?"), {row.id});
    if (found)
        *found = w.rows > 0;
    return w.ok;
}

} // namespace older
