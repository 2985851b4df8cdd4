#pragma once
// Writes one RoyaltyPass row of a document code: the insert of a new row with
// the greatest Id + 1 and the next serial of the year, both read inside the
// caller's transaction, and the rewrite of a shown row. The caller names the
// columns (Id first) and gives their values; no widgets.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class Connection;

namespace passes {

struct PassSaveOutcome {
    bool ok = false;
    bool missing = false; // edit: the row is gone
    QString refusal;      // edit: why the row may not be changed (nothing written)
    int id = 0;
    QString srno;
};

class PassRowWriter {
public:
    // The values of every column for that key and serial, in column order.
    using Values = std::function<QVariantList(int id, const QString& srno)>;

    PassRowWriter(Connection& cn, QString dbc, QStringList columns)
        : m_cn(cn), m_dbc(std::move(dbc)), m_columns(std::move(columns))
    {
    }

    // A new row of the year; written again with fresh numbers when another
    // station took them first.
    PassSaveOutcome insert(const QString& yearId, const Values& values) const;
    // Rewrites every column but Id of the row with that key (values in
    // column order, Id first); missing when it is no longer there.
    PassSaveOutcome update(int id, const QVariantList& values, const QString& srno) const;

private:
    Connection& m_cn;
    QString m_dbc;
    QStringList m_columns;
};

} // namespace passes
