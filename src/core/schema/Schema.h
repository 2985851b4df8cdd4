#pragma once
// Every table of every database, declared once: the main database, the year
// database (one file with the main in use), the local copy Master.db and the
// hand-over files. Created with CREATE TABLE IF NOT EXISTS; a column missing
// from a table made by an older version is added.
#include "platform/Dialect.h"

#include <QString>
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
    // the indexes are brought up to date.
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
QString indexName(const Table& t, const Index& ix);
// An index key as SQL: the column, UPPER(column) or the numeric value.
QString keyExpression(const Dialect& d, const Key& k);

// Brings the indexes of the existing tables of one list up to date: the
// missing ones are made, the replaced ones dropped. For databases made by an
// older version; a table that is not there is left alone.
bool upgradeIndexes(Connection& c, Db db, QString* error = nullptr);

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
