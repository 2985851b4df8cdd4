#pragma once
// Every table of every database, declared once: the main database, the year
// database (one file with the main in use), the local copy Master.db and the
// hand-over files. Created with CREATE TABLE IF NOT EXISTS; a column missing
// from a table made by an older version is added.
#include "Dialect.h"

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

struct Index {
    std::vector<const char*> cols;
    bool unique = false;
};

struct Table {
    const char* name;
    std::vector<Col> cols;
    std::vector<const char*> primaryKey; // empty: none
    std::vector<Index> indexes;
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

const Table* find(Db db, const QString& tableName);

} // namespace schema
