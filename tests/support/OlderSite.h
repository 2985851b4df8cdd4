#pragma once
// What older versions (or an import) left a site with, for the tests that
// meet it: bills of one number twice in a year where the unique index of
// the bill numbers is missing; a PostgreSQL backup as the versions before
// restore.sql wrote it: a zip holding schema.sql (the tables' CREATE
// statements with their primary keys, then the statements that set the
// numbering of identity columns, to run once the rows are in) and one CSV
// file per table (a header row, RFC 4180 quoting, Null as an empty unquoted
// field, an empty text as ""), every table read in one snapshot.
#include <QString>

class Connection;
class Dialect;

namespace qotest {

// Drops the unique index of the bill numbers (YearId, InvoiceNo) and saves
// bills of year "2425": AB00005 twice, AB00007 three times, AB00008 once,
// two without a number. False with the connection's error.
bool addBillsOfOneNumber(Connection& c);
// How the program names those duplicates, after "the index ... of Sale".
QString billsOfOneNumberNamed();
// Those bills numbered apart (AB1000<Id>), as a clerk mends them.
bool numberBillsApart(Connection& c);

// Writes the backup of the connection's database to the zip `target`;
// false with the reason.
bool writeOlderBackup(Connection& c, const QString& target, QString* why);

// A number's value read from its text (Dialect::numCast) as the versions
// before wrote it: the first (on PostgreSQL through two patterns, the
// first 18 digits of the text; on SQLite a plain cast, Null read as Null)
// and, on PostgreSQL, the second (a text that begins with a digit read
// without a pattern, its first 18 characters, the zeros before the digits
// counted).
QString formerNumCast(const Dialect& d, const QString& expr);
QString secondNumCast(const Dialect& d, const QString& expr);

// The weighings' indexes on a serial's value (schema::KeyForm::Number) as
// the older versions made them, in place of the declared ones: the first's
// names on formerNumCast, and on PostgreSQL the second's on secondNumCast.
// False with the connection's error.
bool makeFormerNumberIndexes(Connection& c);

} // namespace qotest
