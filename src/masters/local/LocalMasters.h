#pragma once
// The local copies of the masters in Master.db, which the offline weighbridge
// works from: which server rows each copy holds, in the local table's column
// order, and the write of one saved master row into its copy.
//
// The local tables keep the server keys (Pcode of a party is the server
// party's Id), so an offline weighing carries server keys back at import.
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

class Connection;

namespace localcopy {

// One local master copy and where its rows come from.
struct MasterCopy {
    const char* localTable;
    const char* caption;     // shown while it is copied
    QString serverQuery;     // the columns the values are built from
    bool fromMain;           // CnMain (companies, serial settings), else CnYear
    // The values of one server row, in the local table's column order.
    std::function<QVariantList(const QSqlQuery& row)> values;
};

// The copies refilled at every online login, in their order: vehicles for
// challans and for inward passes, parties, materials, mines, places,
// companies, then the serial settings.
const std::vector<MasterCopy>& masterCopies();

// "INSERT INTO <table> (<its columns in order>) VALUES (?, ...)": the local
// table's columns as declared.
QString localInsertSql(const QString& localTable);

// Writes one saved master row into its local copy, in a transaction of its
// own on CnLocal (opened when found closed): the rows of that key go first,
// so a key given anew after a delete on the server is never held twice.
// False with the reason.
bool WriteLocalRow(const QString& localTable, const QString& keyColumn, const QVariant& key,
                   const QVariantList& values, QString* error);

// The message shown when the row was saved on the server but its local copy
// could not be written.
QString LocalRowFailedText(const QString& reason);

} // namespace localcopy
