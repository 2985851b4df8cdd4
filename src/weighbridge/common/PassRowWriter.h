#pragma once
// Writes one RoyaltyPass row of a document code: the insert of a new row with
// the greatest Id + 1 and the next serial of the year, both read inside the
// caller's transaction (the serial once, the Id by the insert itself, which
// returns it with the whole row as stored), and the rewrite of a shown row.
// The caller gives the row as ordered column/value pairs (Id first); no
// widgets.
#include "platform/RowWriter.h"

#include <QSqlRecord>
#include <QString>
#include <functional>

class Connection;

namespace passes {

struct PassSaveOutcome {
    bool ok = false;
    bool missing = false; // edit: the row is gone
    QString refusal;      // edit: why the row may not be changed (nothing written)
    int id = 0;
    QString srno;
    // insert: the row as the table keeps it, handed back by the insert, for
    // the window to show without reading it again.
    QSqlRecord stored;
};

class PassRowWriter {
public:
    // The row for that key and serial (a new row's Id column is left to the
    // insert).
    using Values = std::function<RowValues(int id, const QString& srno)>;

    PassRowWriter(Connection& cn, QString dbc) : m_cn(cn), m_dbc(std::move(dbc)) {}

    // A new row of the year; written again with fresh numbers when another
    // station took them first.
    PassSaveOutcome insert(const QString& yearId, const Values& values) const;
    // Rewrites every column of the row but Id on the row with that key;
    // missing when it is no longer there.
    PassSaveOutcome update(int id, const RowValues& row, const QString& srno) const;

private:
    Connection& m_cn;
    QString m_dbc;
};

} // namespace passes
