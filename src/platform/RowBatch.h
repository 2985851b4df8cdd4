#pragma once
// Rows of one column set inserted many to a statement, every value bound.
// Rows are held until a statement's worth has come (or flush), the
// statement of each size is prepared once, and each run binds only the
// values that changed since the statement ran last. A row may come in parts
// (a caller's own columns, then another's), read where they are: no row is
// put together first. A row of another column set flushes the rows held.
//
//     RowBatch lines(cn, QStringLiteral("iled"));
//     for (...) if (!lines.add({&key, &line})) ... cn.errorText()
//     if (!lines.flush()) ...
#include "RowWriter.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <initializer_list>
#include <map>

class Connection;

class RowBatch {
public:
    RowBatch(Connection& cn, QString table) : m_cn(cn), m_table(std::move(table)) {}
    // Rows of these columns only, handed over as values in their order.
    RowBatch(Connection& cn, QString table, const QStringList& columns);

    bool add(std::initializer_list<const RowValues*> parts);
    // A row of the columns given when the batch was made.
    bool add(const QVariantList& values);
    // Writes the rows held; false on a database error (the connection holds it).
    bool flush();

private:
    // The statement of each size, and the values it ran with last.
    struct Prepared {
        QSqlQuery query;
        QVariantList last;
    };
    bool sameColumns(std::initializer_list<const RowValues*> parts) const;
    void useColumns(const QStringList& columns);
    bool held();
    Prepared* statement(int rows);

    Connection& m_cn;
    QString m_table;
    QStringList m_columns;
    int m_perStatement = 1;
    QVariantList m_pending;
    std::map<int, Prepared> m_prepared;
};
