#pragma once
// One row written from ordered (column, value) pairs: an INSERT naming its
// columns or an UPDATE setting them, every value bound, the rows affected
// reported. Table and column names are the caller's code constants (quoted
// here where the engine reserves the word); values never enter the SQL text.
//
//     RowValues row;
//     row.add("Id", id).add("Name", name).add("Date", DateToDb(day));
//     if (!RowWriter(cn, "PartyMaster").insert(row)) ... cn.errorText()
//     const RowWrite w = RowWriter(cn, "PartyMaster").update(row.without("Id"), "Id = ?", {id});
//     if (w && w.rows == 0) ... the row is gone
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>

class Connection;
class Dialect;
class QSqlRecord;

// Ordered (column, value) pairs; the order is the order of the statement.
class RowValues {
public:
    RowValues() = default;
    RowValues(std::initializer_list<QPair<QString, QVariant>> pairs) : m_pairs(pairs) {}

    // Appends the pair (a column named twice is a bug of the caller).
    RowValues& add(const QString& column, const QVariant& value);
    // Appends every pair of the other row.
    RowValues& add(const RowValues& other);
    // Room for n pairs in all, for a row built up pair by pair.
    RowValues& reserve(int n)
    {
        m_pairs.reserve(n);
        return *this;
    }
    // Replaces the value of a column already there, else appends the pair.
    RowValues& set(const QString& column, const QVariant& value);
    // A copy without that column (names compared without case).
    RowValues without(const QString& column) const;

    bool contains(const QString& column) const { return indexOf(column) >= 0; }
    QVariant value(const QString& column) const;
    int size() const { return int(m_pairs.size()); }
    bool isEmpty() const { return m_pairs.isEmpty(); }
    QStringList columns() const;
    QVariantList values() const;
    const QList<QPair<QString, QVariant>>& pairs() const { return m_pairs; }

private:
    int indexOf(const QString& column) const;
    QList<QPair<QString, QVariant>> m_pairs;
};

// What a write did: ok when the statement ran, rows as the engine counted.
struct RowWrite {
    bool ok = false;
    int rows = 0;
    explicit operator bool() const { return ok; }
};

class RowWriter {
public:
    RowWriter(Connection& cn, QString table) : m_cn(cn), m_table(std::move(table)) {}

    // INSERT INTO table (columns) VALUES (?, ...).
    RowWrite insert(const RowValues& row) const;
    // A new row keyed by the table's greatest key + 1, which the statement
    // takes and hands back itself (one exchange with the server); nothing is
    // written when another row already holds a value of a unique key of the
    // table (that key, or another such as a serial). The key written; 0 when
    // nothing was, and 0 with *ok false on a database error. `row` holds
    // every column but the key. With `stored`, the statement also hands back
    // the whole row as the table keeps it (every column, defaults included),
    // so that the caller shows it without reading it again.
    int insertNextKey(const QString& keyColumn, const RowValues& row, bool* ok, QSqlRecord* stored = nullptr) const;
    // UPDATE table SET column = ?, ... [WHERE where]; `where` holds '?' place
    // holders bound to whereValues after the row's values. An empty row
    // writes nothing and answers ok with no rows.
    RowWrite update(const RowValues& row, const QString& where = QString(),
                    const QVariantList& whereValues = {}) const;

    // The statement texts, for a caller that prepares one statement and runs
    // it for many rows (values in the order of the columns).
    static QString insertSql(const Dialect& d, const QString& table, const QStringList& columns);
    static QString updateSql(const Dialect& d, const QString& table, const QStringList& columns,
                             const QString& where = QString());

private:
    Connection& m_cn;
    QString m_table;
};
