#pragma once
// Every table of every database, declared once: the main database, the year
// database (one file with the main in use), the local copy Master.db and the
// hand-over files. Created with CREATE TABLE IF NOT EXISTS; a column missing
// from a table made by an older version is added.
#include "platform/Dialect.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <vector>

class Connection;

namespace schema {

struct Col {
    const char* name;
    ColType type;
    int len = 0;              // VARCHAR length for Text
    const char* def = nullptr; // SQL default expression, e.g. "0" or "'-'"
    bool notNull = false;
    // The database numbers new rows (the single Int primary key of its table):
    // an identity column on PostgreSQL, the row id on SQLite.
    bool autoNumber = false;
};

// How an index key is made from its column: the column itself, its text in
// upper case (the case-insensitive look-ups, Dialect::ciEquals), its text
// trimmed and in upper case (a typed document number looked for in every
// width, sameDocNumberIn), or the numeric value of its text
// (Dialect::numCast). A query finds such an index only when it writes the
// same expression.
enum class KeyForm { Plain, Upper, UpperTrim, Number };

struct Key {
    const char* col;
    KeyForm form = KeyForm::Plain;
    Key(const char* c) : col(c) {} // NOLINT: a plain column, implicit on purpose
    Key(const char* c, KeyForm f) : col(c), form(f) {}
};

struct Index {
    std::vector<Key> cols;
    bool unique = false;
    // Only the rows meeting this condition (a partial index); the query must
    // carry the same condition word for word.
    const char* where = nullptr;
};

struct Table {
    const char* name;
    std::vector<Col> cols;
    std::vector<const char*> primaryKey; // empty: none
    std::vector<Index> indexes;
    // Indexes an older version made that those above replace: dropped when
    // the indexes are brought up to date (a name still declared on the
    // engine is kept).
    std::vector<const char*> replacedIndexes = {};
};

enum class Db { Main, Year, Local, Royalty, Hand };

// Tables of one database. Main and Year are separate lists; a main database in
// use holds both (see createAll).
const std::vector<Table>& tables(Db db);

// Creates the tables of one list (and their indexes) and adds missing
// columns. False with the database's message on failure.
bool create(Connection& c, Db db, QString* error = nullptr);

// The statements create() runs, for a test or a tool to look at.
QStringList createStatements(const Dialect& d, const Table& t);
// The CREATE INDEX statements of a table alone, and its index names.
QStringList indexStatements(const Dialect& d, const Table& t);
// One index's statement; `concurrently` on PostgreSQL builds it while the
// other stations go on writing to the table (outside a transaction only).
QString indexStatement(const Dialect& d, const Table& t, const Index& ix, bool concurrently = false);
QString indexName(const Dialect& d, const Table& t, const Index& ix);
// An index key as SQL: the column, UPPER(column) or the numeric value.
QString keyExpression(const Dialect& d, const Key& k);

// What a database holds, as its catalogue says (names in lower case): its
// tables, and its indexes with whether each can be used (on PostgreSQL a
// concurrent build that failed leaves an index that cannot).
struct Catalogue {
    QSet<QString> tables;
    QHash<QString, bool> indexes;
};
// False with the database's message when the catalogue cannot be read.
bool readCatalogue(Connection& c, Catalogue* out, QString* error = nullptr);

// A change that brings one index of an existing table up to date.
struct IndexChange {
    enum class Kind { Make, Remake, Drop };
    const Table* table = nullptr;
    QString index; // its name
    Kind kind = Kind::Make;
    const Index* declared = nullptr; // Make, Remake: the index made
    // Run one at a time, each on its own (never inside a transaction): on
    // PostgreSQL an index is made and dropped CONCURRENTLY, so the other
    // stations' saves go on meanwhile.
    QStringList statements;
};
// The changes the declared indexes of one list need over what the catalogue
// holds: missing ones made (and unusable ones made again), replaced ones
// dropped; none for a database that is up to date. A table that is not
// there is left alone.
std::vector<IndexChange> indexChanges(const Dialect& d, Db db, const Catalogue& held);

// A statement of a change to the schema, with its bound values.
struct Statement {
    QString sql;
    QVariantList values = {};
};
// How a change of the schema ended.
enum class ChangeEnd { Made, HeldOff, Failed };
// Runs a change of the schema that waits for another station's work on its
// table a few seconds at most (PostgreSQL: lock_timeout; SQLite: the busy
// wait) and then gives up (HeldOff): the other station's work is never
// stopped or aborted for it. In one transaction, or (`inTransaction` false)
// each statement on its own. The database's message in *error.
ChangeEnd runChange(Connection& c, const QList<Statement>& statements, bool inTransaction, QString* error = nullptr);

// Runs one index change as runChange does, each statement on its own. An
// index the database could not make (PostgreSQL: a concurrent build that
// failed or was held off leaves it unfinished, kept up at every save and,
// when unique, refusing rows as if it were whole) is dropped again, waiting
// as a change does; one that cannot be dropped now is made again at a later
// upgrade (Kind::Remake).
ChangeEnd runIndexChange(Connection& c, const IndexChange& change, QString* error = nullptr);

// Brings the indexes of the existing tables of one list up to date (see
// indexChanges): for databases made by an older version. A database that
// is up to date is only read.
bool upgradeIndexes(Connection& c, Db db, QString* error = nullptr);

// The declared index of that name on the engine (compared without case) of
// the site's databases (the main and year lists, which a login brings up to
// date) and its table; nullptr when neither list declares it.
const Index* findIndex(const Dialect& d, const QString& name, const Table** table);

// The keys that more than one row holds where a unique index is to keep
// rows apart (an index the database refused to make over them, or holds
// unfinished): the first few in their order, each with how many rows hold
// it, and how many such keys there are. A key with a Null part is no
// duplicate, as the index does not compare it.
struct Duplicates {
    QString table;       // as the clerk reads it
    QStringList columns; // the key's parts, as the clerk reads them
    struct Key {
        QStringList values;
        qint64 rows = 0;
    };
    std::vector<Key> keys;
    qint64 count = 0; // every key held more than once
};
// The duplicates of the key expressions `keys` over `sqlTable` (as written
// in a statement), among the rows meeting `where` (empty: every row); the
// labels are set by the caller. False with the database's message.
bool findDuplicates(Connection& c, const QString& sqlTable, const QStringList& keys, const QString& where,
                    Duplicates* out, QString* error = nullptr);
// The duplicates a declared unique index finds in its table.
bool findDuplicates(Connection& c, const Table& t, const Index& ix, Duplicates* out, QString* error = nullptr);
// In the clerk's words, "" when there is none: "more than one row of Sale
// holds the same YearId, InvoiceNo:", a line for each key ("2425, AB00005
// (2 rows)"), the rest counted, and, for an index of the program's own
// (`aLoginMakesIt`: the login makes those a database lacks), that a login
// makes the index once no two rows hold one key.
QString duplicatesText(const Duplicates& d, bool aLoginMakesIt = true);

const Table* find(Db db, const QString& tableName);

// How many characters a text column holds (names compared without case):
// its declared length; 0 for a column of any length, a column that is no
// text and a column the list does not declare. Without a list, the year's
// tables are looked at, then the main database's.
int textLength(Db db, const QString& tableName, const QString& column);
int textLength(const QString& tableName, const QString& column);

// A column of a hand-over file where a password waits in the clear for
// another program until it is emptied again. Every copy of the file is made
// with the column emptied.
struct HandedSecret {
    const char* file; // the hand-over file of the data folder
    const char* table;
    const char* col;
};
const std::vector<HandedSecret>& handedSecrets();

} // namespace schema

// Creates the schemas of an open main (= year) database and of Master.db.
bool CreateMainSchema(Connection& c, QString* error);
bool CreateLocalSchema(Connection& c, QString* error);
