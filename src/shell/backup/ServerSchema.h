#pragma once
// The definition of a PostgreSQL database as its backup's restore.sql makes
// it again, read from the server's catalog: the tables with their columns,
// defaults and identity numbering; the sequences of their own; the keys,
// constraints and indexes under their own names; and where each numbering
// stands, so that the next row restored is numbered as it would have been.
// An index the server holds unfinished (a build that failed or did not end:
// it is not in use) is left out, as its restore would either fail or make
// an index the database does not have: the restored database works as this
// one does, and a login makes the index again.
#include <QString>
#include <QStringList>
#include <vector>

class Connection;

namespace backup {

struct ServerTable {
    QString name;
    QString file;        // its data file in the backup
    QStringList columns; // quoted, in the table's order
    QString create;      // CREATE TABLE with the columns, defaults, NOT NULL and identity
};

struct ServerSchema {
    QString database; // its name on the server
    QString schemaName;
    QStringList sequences; // CREATE SEQUENCE of the sequences no identity column owns
    std::vector<ServerTable> tables;
    QStringList numbering;   // after the data: each numbering where it stood
    QStringList keys;        // after the data: primary keys, unique, check and exclusion constraints
    QStringList indexes;     // the other indexes
    QStringList foreignKeys; // last: they name the keys of other tables
    QStringList owners;      // sequences that belong to a column
    // What is left out, in the clerk's words: "the index ... of ..., which
    // the server holds unfinished" and, for a unique one, the rows that
    // hold one key more than once (schema::duplicatesText).
    QStringList leftOut;
};

// A name from the database's own catalog, quoted as it is stored.
QString QuotedName(QString name);

// The schema the connection works in; false with the connection's error.
bool ReadServerSchema(Connection& c, ServerSchema* out);

// The psql script that makes the database again from the schema and the
// data files beside it, in one transaction.
QByteArray RestoreScript(const ServerSchema& s);

} // namespace backup
