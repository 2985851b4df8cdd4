/*
 * Puts a database into the state older versions left it in, and writes a backup in their format.
 * The bills' functions belong together: addBillsOfOneNumber() makes the duplicates,
 * billsOfOneNumberNamed() is the text that reports them and numberBillsApart() resolves them. The
 * two casts feed makeFormerNumberIndexes(). writeOlderBackup() opens the zip and a transaction,
 * and dump() reads the catalogue and the rows within it.
 */
#include "OlderSite.h"

#include "core/schema/Schema.h"
#include "platform/Connection.h"
#include "platform/archive/ZipArchive.h"

#include <QSqlQuery>
#include <QStringList>

namespace qotest {

bool addBillsOfOneNumber(Connection& c)
{
    // The index goes first, as it would refuse the second AB00005.
    if (!c.exec(QStringLiteral("DROP INDEX ix_sale_yearid_invoiceno")))
        return false;
    const char* numbers[] = {"AB00005", "AB00005", "AB00007", "AB00007", "AB00007", "AB00008", nullptr, nullptr};
    // The id also serves as InvId; a nullptr in the list is saved as Null.
    for (int id = 1; id <= 8; ++id)
        if (!c.exec(QStringLiteral("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo) VALUES (?, '2425', ?, ?)"),
                    {id, id, numbers[id - 1] ? QVariant(QLatin1String(numbers[id - 1])) : QVariant()}))
            return false;
    return true;
}

// On PostgreSQL '0012/A' gives 12, while 'A12' and Null fall to the ELSE and give 0. The limit of
// 18 digits keeps the value within a BIGINT.
QString formerNumCast(const Dialect& d, const QString& expr)
{
    if (!d.isPg())
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(expr);
    return QStringLiteral("(CASE WHEN CAST(%1 AS TEXT) ~ '^\\s*[-+]?[0-9]+' THEN "
                          "CAST(substring(CAST(%1 AS TEXT) from '^\\s*([-+]?[0-9]{1,18})') AS BIGINT) ELSE 0 END)")
        .arg(expr);
}

// The leading digits are counted by length: for '0012/A', 6 bytes less the 2 left after ltrim is
// 4, so left() takes '0012' and the value is 12. Digits are one byte each, so the byte count is
// also a character count. A text such as ' 12' or '-12' does not begin with a digit and goes
// through the pattern.
QString secondNumCast(const Dialect& d, const QString& expr)
{
    if (!d.isPg())
        return formerNumCast(d, expr);
    return QStringLiteral("(CASE WHEN ascii(%1) BETWEEN 48 AND 57 THEN CAST(left(%1, least(18, octet_length(%1) - "
                          "octet_length(ltrim(%1, '0123456789')))) AS BIGINT) WHEN %1 ~ '^\\s*[-+]?[0-9]+' THEN "
                          "CAST(substring(%1 from '^\\s*([-+]?[0-9]{1,18})') AS BIGINT) ELSE 0 END)")
        .arg(QStringLiteral("CAST(%1 AS TEXT)").arg(expr));
}

bool makeFormerNumberIndexes(Connection& c)
{
    const Dialect& d = c.dialect();
    const schema::Table* t = schema::find(schema::Db::Year, QStringLiteral("RoyaltyPass"));
    if (!t)
        return false;
    for (const schema::Index& ix : t->indexes)
        for (const schema::Key& k : ix.cols)
            if (k.form == schema::KeyForm::Number
                && !c.exec(QStringLiteral("DROP INDEX IF EXISTS ") + schema::indexName(d, *t, ix)))
                return false;
    // The tag goes into the index names and the cast into their last key: "num" makes
    // ix_royaltypass_dbc_yearid_num_srno.
    const auto indexes = [&](const QString& tag, QString (*cast)(const Dialect&, const QString&)) {
        return c.exec(
                   QStringLiteral("CREATE INDEX ix_royaltypass_dbc_yearid_%1_srno ON RoyaltyPass (dbc, YearId, (%2))")
                       .arg(tag, cast(d, QStringLiteral("srno"))))
               && c.exec(QStringLiteral("CREATE INDEX ix_royaltypass_upper_ssprange_dbc_date_%1_sspno ON RoyaltyPass "
                                        "((UPPER(SSPRANGE)), dbc, Date, (%2))")
                             .arg(tag, cast(d, QStringLiteral("SSPNo"))));
    };
    // On SQLite the second cast is the same as the first, so one set of indexes is enough there.
    return indexes(QStringLiteral("num"), formerNumCast)
           && (!d.isPg() || indexes(QStringLiteral("num2"), secondNumCast));
}

// Must agree with the rows of addBillsOfOneNumber(): AB00008 is there once and the Null numbers
// are no duplicates, so neither is named.
QString billsOfOneNumberNamed()
{
    return QStringLiteral("more than one row of Sale holds the same YearId, InvoiceNo:\r\n  2425, AB00005 (2 rows)\r\n"
                          "  2425, AB00007 (3 rows)\r\n  Once no two rows hold the same YearId, InvoiceNo, a login "
                          "makes the index.");
}

// The Id makes each number its own: the bill with Id 3 becomes AB10003. AB00008 and the bills
// without a number stay as they are.
bool numberBillsApart(Connection& c)
{
    return c.exec(QStringLiteral("UPDATE Sale SET InvoiceNo = 'AB1000' || CAST(Id AS VARCHAR(4)) "
                                 "WHERE InvoiceNo IN ('AB00005', 'AB00007')"));
}

namespace {

// An SQL identifier: a quote inside the name is doubled, so a"b becomes "a""b".
QString quoted(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString literal(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString csvField(const QVariant& v)
{
    if (v.isNull())
        return {};
    QString value = v.toString();
    static const QString special = QStringLiteral(",\"\r\n");
    // An empty text is quoted so that COPY reads it back as a text; left bare it would be read as
    // Null.
    bool quote = value.isEmpty();
    for (const QChar c : value)
        quote = quote || special.contains(c);
    return quote ? QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"')
                 : value;
}

// The catalogue keeps length, precision and scale apart from the type's name, so they are joined
// again here: numeric with 12 and 2 becomes numeric(12,2). A type without them keeps its plain
// name.
QString typeText(const QString& dataType, const QVariant& charLen, const QVariant& precision, const QVariant& scale)
{
    if (dataType == QLatin1String("character varying") || dataType == QLatin1String("character"))
        return charLen.isNull() ? dataType : QStringLiteral("%1(%2)").arg(dataType, charLen.toString());
    if (dataType == QLatin1String("numeric") && !precision.isNull())
        return QStringLiteral("numeric(%1,%2)")
            .arg(precision.toString(), scale.isNull() ? QStringLiteral("0") : scale.toString());
    return dataType;
}

// Builds one CSV in memory for each table and adds it to the zip, gathering the CREATE statements
// on the way; schema.sql is therefore written last. On failure the reason is in why and the zip is
// left for the caller to abandon.
bool dump(Connection& c, zip::ZipWriter& z, QString* why)
{
    QStringList tables;
    QSqlQuery t = c.query(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                         "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name"));
    while (t.next())
        tables << t.value(0).toString();
    QStringList schema{QStringLiteral("-- Tables of the database, then their data from <table>.csv:"),
                       QStringLiteral("--   \\copy <table> FROM '<table>.csv' WITH (FORMAT csv, HEADER true)"),
                       QStringLiteral("-- and last the numbering statements at the end of this file."), QString()};
    QStringList numbering;
    for (const QString& table : tables) {
        QStringList defs, select, header, key;
        QSqlQuery k = c.query(
            QStringLiteral("SELECT k.column_name FROM information_schema.table_constraints t "
                           "JOIN information_schema.key_column_usage k ON k.constraint_name = t.constraint_name "
                           "AND k.table_schema = t.table_schema AND k.table_name = t.table_name "
                           "WHERE t.constraint_type = 'PRIMARY KEY' AND t.table_schema = current_schema() "
                           "AND t.table_name = ? ORDER BY k.ordinal_position"),
            {table});
        // Read in the key's own order, which may differ from the order of the columns.
        while (k.next())
            key << quoted(k.value(0).toString());
        QSqlQuery q = c.query(QStringLiteral("SELECT column_name, data_type, character_maximum_length, "
                                             "numeric_precision, numeric_scale, is_nullable, column_default, "
                                             "is_identity FROM information_schema.columns WHERE table_schema = "
                                             "current_schema() AND table_name = ? ORDER BY ordinal_position"),
                              {table});
        while (q.next()) {
            const QString col = q.value(0).toString();
            QString d =
                quoted(col) + QLatin1Char(' ') + typeText(q.value(1).toString(), q.value(2), q.value(3), q.value(4));
            if (q.value(7).toString() == QLatin1String("YES")) {
                // BY DEFAULT lets the rows be loaded with the ids they had.
                d += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
                // With false as its last argument setval makes the given number the next one
                // handed out: after a highest id of 41 comes 42, and an empty table starts at 1.
                // Run before the rows are in, it would start every table at 1.
                numbering << QStringLiteral("SELECT setval(pg_get_serial_sequence(%1, %2), "
                                            "COALESCE((SELECT MAX(%3) FROM %4), 0) + 1, false);")
                                 .arg(literal(quoted(table)), literal(col), quoted(col), quoted(table));
            } else if (!q.value(6).toString().isEmpty()) {
                d += QStringLiteral(" DEFAULT ") + q.value(6).toString();
            }
            if (q.value(5).toString() == QLatin1String("NO"))
                d += QStringLiteral(" NOT NULL");
            defs << d;
            // The server writes each value as text itself, so the CSV holds a form that PostgreSQL
            // reads back.
            select << quoted(col) + QStringLiteral("::text");
            header << csvField(col);
        }
        if (!key.isEmpty())
            defs << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
        schema << QStringLiteral("CREATE TABLE %1 (%2);").arg(quoted(table), defs.join(QStringLiteral(", ")));
        QByteArray csv = header.join(QLatin1Char(',')).toUtf8() + "\r\n";
        bool ok = false;
        // ok tells a failed query from an empty table, which still gets a CSV with its header row.
        QSqlQuery rows =
            c.query(QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), quoted(table)), {}, &ok);
        while (ok && rows.next()) {
            QStringList fields;
            for (int i = 0; i < select.size(); ++i)
                fields << csvField(rows.value(i));
            csv += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
        }
        if (!ok || !z.addData(table + QStringLiteral(".csv"), csv)) {
            *why = ok ? z.errorString() : c.errorText();
            return false;
        }
    }
    schema << QString() << numbering;
    if (!z.addData(QStringLiteral("schema.sql"), schema.join(QLatin1Char('\n')).toUtf8() + '\n')) {
        *why = z.errorString();
        return false;
    }
    return true;
}

} // namespace

bool writeOlderBackup(Connection& c, const QString& target, QString* why)
{
    zip::ZipWriter z(target);
    if (!z.open() || !c.BeginTrans()) {
        *why = z.errorString() + c.errorText();
        return false;
    }
    // PostgreSQL takes the isolation level only before the transaction's first query, so this
    // precedes dump(). REPEATABLE READ lets all of its queries see one snapshot.
    c.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    const bool ok = dump(c, z, why);
    // Nothing was written to the database, so there is nothing to commit.
    c.RollbackTrans();
    if (ok && z.commit())
        return true;
    // A failed dump() has given its reason already; with none, it was the zip's commit that
    // failed.
    if (why->isEmpty())
        *why = z.errorString();
    z.abandon();
    return false;
}

} // namespace qotest
