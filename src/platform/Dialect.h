#pragma once
// Where SQLite and PostgreSQL differ, this decides.
#include <QString>
#include <QStringView>

enum class ColType { Int, BigInt, Text, Memo, Double, Money, Qty, Rate, Date, DateTime, Flag, Blob };

class Dialect {
public:
    enum class Engine { SQLite, PostgreSQL };
    explicit Dialect(Engine e = Engine::SQLite) : m_engine(e) {}
    Engine engine() const { return m_engine; }
    bool isPg() const { return m_engine == Engine::PostgreSQL; }

    // " LIMIT n" to append to a SELECT.
    QString limit(int n) const;
    // expr compared with a bound value regardless of case: "UPPER(expr) = UPPER(?)".
    QString ciEquals(const QString& expr, const QString& placeholder = QStringLiteral("?")) const;
    QString ciLike(const QString& expr, const QString& placeholder = QStringLiteral("?")) const;
    // Numeric value of a text column: its leading whole number, 0 otherwise
    // (Null too), the same on both engines for every text: numValue's.
    QString numCast(const QString& expr) const;
    // The value numCast reads from a text, in C++ (a number read apart from
    // its query): after the blanks of C (space, tab, line feed, vertical
    // tab, form feed, carriage return) and one sign, the ASCII digits up to
    // the first other character, the zeros before them not counted; a
    // number past the greatest or least whole number of 64 bits is that
    // number; 0 where no digit follows. As SQLite reads a text as a whole
    // number (CAST AS INTEGER).
    static qint64 numValue(QStringView text);
    // The condition "numCast(expr) > 0" (a text that begins with a whole
    // number above 0), the same rows: PostgreSQL tests the text's first
    // character and then one pattern rather than working the number out (a
    // register's month of passes in half the time).
    QString numAboveZero(const QString& expr) const;
    // numCast's value, read faster on PostgreSQL where the text is digits
    // alone (nearly every pass number): for a statement that reads the
    // numbers of many rows. An index on the value is found only through
    // numCast's own text.
    QString numRead(const QString& expr) const;
    // Type name for CREATE TABLE / ALTER TABLE.
    QString typeName(ColType t, int len = 0) const;
    // The characters a Text column of the declared length holds (a length
    // of 0 declares the default).
    static int textLength(int declared) { return declared > 0 ? declared : 255; }
    // A column or table name, quoted when it is a reserved word.
    QString ident(const QString& name) const;
    static bool isReserved(const QString& name);
    // The numbers' order of a text column of document numbers
    // (typednumber::Order): its key, the same bytes on both engines, and the
    // terms of an ORDER BY that follows it (the key, then the text itself),
    // Nulls first in an ascending order and last in a descending one.
    // SQLite reads the key through the function kNumberOrderFunction that
    // every connection registers; PostgreSQL works it out.
    static constexpr const char* kNumberOrderFunction = "number_order";
    QString numberKey(const QString& expr) const;
    QString numberOrder(const QString& expr, bool descending = false) const;
    // The same order of a column of serials of digits alone, one serial to a
    // row (a book's serials of a year, which the program numbers): by the
    // serial's value, served by an index on the value (numCast).
    QString serialOrder(const QString& expr, bool descending = false) const;
    // A range of passes by their numbers' value (numCast: "+4" is pass 4, so
    // a month of passes 1 to 1645 ends at 1645), the numbers' order between
    // texts of one value: the terms of an ORDER BY whose first row is the
    // range's first pass (its last, descending).
    QString valueOrder(const QString& expr, bool descending = false) const;
    // The terms of an ORDER BY of a text column (a name, a unit, a place):
    // its empties first (Null, then the empty text), then the texts in the
    // order of their characters' codes, the same on both engines whatever a
    // server's collation (SQLite's own order; COLLATE "C" on PostgreSQL);
    // turned round, descending. Rows of one text follow the terms after
    // these, which end with the record's own key.
    QString textOrder(const QString& expr, bool descending = false) const;
    // The same with letter case ignored first ("Ram" before "RAM TRADERS"),
    // the texts that differ in case alone then in textOrder's order.
    QString caselessOrder(const QString& expr) const;
    // Appended to an ascending ORDER BY column: Nulls before every value on
    // both engines (SQLite does so by itself).
    QString nullsFirst() const { return isPg() ? QStringLiteral(" NULLS FIRST") : QString(); }
    // " FOR UPDATE" on PostgreSQL (the row read stays locked until the
    // transaction ends); "" on SQLite, whose write transaction locks already.
    QString forUpdate() const;
    // The current date as an SQL expression.
    QString today() const;

private:
    // The blanks numCast skips, as a class of PostgreSQL's patterns.
    static constexpr const char* kPgBlanks = "[ \\t\\n\\v\\f\\r]";
    Engine m_engine;
};
