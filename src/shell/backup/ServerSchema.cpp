#include "ServerSchema.h"

#include "core/schema/Schema.h"
#include "platform/Connection.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace backup {

namespace {

// The data file of a table: its own name where that is a plain name, else
// its place in the list.
QString dataFile(const QString& table, int n)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,100}$"));
    return (plain.match(table).hasMatch() ? table : QStringLiteral("table-%1").arg(n + 1)) + QStringLiteral(".tsv");
}

// A text as an SQL string (the restore's server takes backslashes as they
// are: standard_conforming_strings).
QString sqlText(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The options of a sequence, in CREATE SEQUENCE's words.
QString sequenceOptions(const QSqlQuery& q, int at)
{
    return QStringLiteral("START WITH %1 INCREMENT BY %2 MINVALUE %3 MAXVALUE %4 CACHE %5 %6")
        .arg(q.value(at).toString(), q.value(at + 1).toString(), q.value(at + 2).toString(), q.value(at + 3).toString(),
             q.value(at + 4).toString(),
             q.value(at + 5).toBool() ? QStringLiteral("CYCLE") : QStringLiteral("NO CYCLE"));
}

class CatalogReader {
public:
    CatalogReader(Connection& c, ServerSchema* out) : m_c(c), m_out(out) {}

    bool read()
    {
        bool ok = false;
        m_out->database = m_c.scalar(QStringLiteral("SELECT current_database()"), {}, &ok).toString();
        if (!ok)
            return false;
        m_out->schemaName = m_c.scalar(QStringLiteral("SELECT current_schema()"), {}, &ok).toString();
        if (!ok || m_out->schemaName.isEmpty())
            return false;
        std::vector<qint64> oids;
        if (!tables(&oids) || !sequences())
            return false;
        for (size_t i = 0; i < oids.size(); ++i)
            if (!columns(oids[i], &m_out->tables[i]) || !constraints(oids[i], m_out->tables[i].name)
                || !indexes(oids[i], m_out->tables[i].name))
                return false;
        return true;
    }

private:
    // An index the server holds unfinished.
    struct Unfinished {
        QString name;
        bool unique;
        qint64 oid;
        int keys; // its key's parts (without the columns it only carries)
        QString where;
    };

    QSqlQuery ask(const QString& sql, const QVariantList& values, bool* ok) { return m_c.query(sql, values, ok); }

    bool tables(std::vector<qint64>* oids)
    {
        bool ok = false;
        QSqlQuery q = ask(QStringLiteral("SELECT c.oid::bigint, c.relname FROM pg_class c "
                                         "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                         "WHERE n.nspname = current_schema() AND c.relkind = 'r' ORDER BY c.relname"),
                          {}, &ok);
        while (ok && q.next()) {
            oids->push_back(q.value(0).toLongLong());
            const QString name = q.value(1).toString();
            m_out->tables.push_back({name, dataFile(name, int(m_out->tables.size())), {}, {}});
        }
        return ok;
    }

    // Sequences no identity column owns, with where each stands.
    bool sequences()
    {
        bool ok = false;
        QSqlQuery q =
            ask(QStringLiteral(
                    "SELECT c.relname, format_type(s.seqtypid, NULL), s.seqstart, s.seqincrement, s.seqmin, s.seqmax, "
                    "s.seqcache, s.seqcycle, "
                    "(SELECT quote_ident(t.relname) || '.' || quote_ident(a.attname) FROM pg_depend d "
                    " JOIN pg_class t ON t.oid = d.refobjid "
                    " JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid "
                    " WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype = 'a' LIMIT 1) "
                    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                    "JOIN pg_sequence s ON s.seqrelid = c.oid "
                    "WHERE n.nspname = current_schema() AND c.relkind = 'S' AND NOT EXISTS ("
                    " SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid "
                    " AND d.deptype = 'i') ORDER BY c.relname"),
                {}, &ok);
        while (ok && q.next()) {
            const QString name = QuotedName(q.value(0).toString());
            m_out->sequences << QStringLiteral("CREATE SEQUENCE %1 AS %2 %3;")
                                    .arg(name, q.value(1).toString(), sequenceOptions(q, 2));
            Stand stand;
            ok = standOf(name, &stand);
            if (ok && !stand.asMade(q.value(2).toLongLong()))
                m_out->numbering << setval(sqlText(name), stand);
            if (!q.value(8).isNull())
                m_out->owners << QStringLiteral("ALTER SEQUENCE %1 OWNED BY %2;").arg(name, q.value(8).toString());
        }
        return ok;
    }

    bool columns(qint64 oid, ServerTable* t)
    {
        bool ok = false;
        QSqlQuery q = ask(
            QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod), pg_get_expr(d.adbin, d.adrelid), "
                           "a.attnotnull, a.attidentity::text, s.seqstart, s.seqincrement, s.seqmin, s.seqmax, "
                           "s.seqcache, s.seqcycle, pg_get_serial_sequence(a.attrelid::regclass::text, a.attname) "
                           "FROM pg_attribute a "
                           "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                           "LEFT JOIN pg_sequence s ON a.attidentity <> '' AND s.seqrelid = "
                           " pg_get_serial_sequence(a.attrelid::regclass::text, a.attname)::regclass "
                           "WHERE a.attrelid = CAST(? AS oid) AND a.attnum > 0 AND NOT a.attisdropped "
                           "ORDER BY a.attnum"),
            {oid}, &ok);
        QStringList defs;
        std::vector<Numbered> numbered;
        while (ok && q.next()) {
            const QString col = QuotedName(q.value(0).toString());
            QString d = col + QLatin1Char(' ') + q.value(1).toString();
            const QString identity = q.value(4).toString();
            if (!identity.isEmpty()) {
                d += QStringLiteral(" GENERATED %1 AS IDENTITY (%2)")
                         .arg(identity == QLatin1String("a") ? QStringLiteral("ALWAYS") : QStringLiteral("BY DEFAULT"),
                              sequenceOptions(q, 5));
                numbered.push_back({q.value(0).toString(), q.value(11).toString(), q.value(5).toLongLong()});
            } else if (!q.value(2).isNull()) {
                d += QStringLiteral(" DEFAULT ") + q.value(2).toString();
            }
            if (q.value(3).toBool())
                d += QStringLiteral(" NOT NULL");
            defs << d;
            t->columns << col;
        }
        t->create = QStringLiteral("CREATE TABLE %1 (%2);").arg(QuotedName(t->name), defs.join(QStringLiteral(", ")));
        for (const Numbered& n : numbered)
            ok = ok && numbering(*t, n);
        return ok;
    }

    // Where a sequence stands, as the server keeps it: the number it gave
    // last, or the one it gives next when it has given none since it was
    // made or set.
    struct Stand {
        qint64 last = 0;
        bool called = false;
        bool asMade(qint64 start) const { return !called && last == start; }
    };

    bool standOf(const QString& sequence, Stand* out)
    {
        bool ok = false;
        QSqlQuery q = ask(QStringLiteral("SELECT last_value, is_called FROM %1").arg(sequence), {}, &ok);
        ok = ok && q.next();
        if (ok)
            *out = {q.value(0).toLongLong(), q.value(1).toBool()};
        return ok;
    }

    // The numbering of an identity column: its sequence (as the server names
    // it, quoted), its raw column name and first number.
    struct Numbered {
        QString col;
        QString sequence;
        qint64 start;
    };

    // The numbering of an identity column stands where it stood, as its own
    // sequence keeps it, whatever rows were saved with a number of their
    // own: the next row restored is numbered as it would have been there
    // (past a row numbered by hand beyond it too). A numbering as it was
    // made stays so. At its type's last number it stays there: the next
    // row is refused as it would have been.
    bool numbering(const ServerTable& t, const Numbered& n)
    {
        Stand stand;
        if (!standOf(n.sequence, &stand))
            return false;
        if (!stand.asMade(n.start))
            m_out->numbering << setval(
                QStringLiteral("pg_get_serial_sequence(%1, %2)").arg(sqlText(QuotedName(t.name)), sqlText(n.col)),
                stand);
        return true;
    }

    // The sequence set where it stood, whatever the number (its last one
    // too, where a restart after it would be refused); psql keeps the
    // answer (\gset) rather than print it.
    static QString setval(const QString& sequence, const Stand& s)
    {
        return QStringLiteral("SELECT setval(%1, %2, %3) \\gset")
            .arg(sequence, QString::number(s.last), s.called ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // Keys and constraints under their own names (their indexes come with
    // them); foreign keys apart, to come last.
    bool constraints(qint64 oid, const QString& table)
    {
        bool ok = false;
        QSqlQuery q = ask(QStringLiteral("SELECT conname, contype::text, pg_get_constraintdef(oid) FROM pg_constraint "
                                         "WHERE conrelid = CAST(? AS oid) AND contype IN ('p', 'u', 'c', 'x', 'f') "
                                         "ORDER BY contype = 'f', contype <> 'p', conname"),
                          {oid}, &ok);
        while (ok && q.next()) {
            const QString add = QStringLiteral("ALTER TABLE ONLY %1 ADD CONSTRAINT %2 %3;")
                                    .arg(QuotedName(table), QuotedName(q.value(0).toString()), q.value(2).toString());
            (q.value(1).toString() == QLatin1String("f") ? m_out->foreignKeys : m_out->keys) << add;
        }
        return ok;
    }

    // The indexes that no key or constraint brings; one the server holds
    // unfinished is left out.
    bool indexes(qint64 oid, const QString& table)
    {
        bool ok = false;
        QSqlQuery q = ask(QStringLiteral("SELECT pg_get_indexdef(i.indexrelid), i.indisvalid, ic.relname, "
                                         "i.indisunique, i.indexrelid::bigint, i.indnkeyatts, "
                                         "pg_get_expr(i.indpred, i.indrelid, true) FROM pg_index i "
                                         "JOIN pg_class ic ON ic.oid = i.indexrelid "
                                         "WHERE i.indrelid = CAST(? AS oid) AND NOT EXISTS ("
                                         " SELECT 1 FROM pg_constraint k WHERE k.conrelid = i.indrelid "
                                         " AND k.conindid = i.indexrelid AND k.contype IN ('p', 'u', 'x')) "
                                         "ORDER BY ic.relname"),
                          {oid}, &ok);
        std::vector<Unfinished> unfinished;
        while (ok && q.next()) {
            if (q.value(1).toBool())
                m_out->indexes << q.value(0).toString() + QLatin1Char(';');
            else
                unfinished.push_back({q.value(2).toString(), q.value(3).toBool(), q.value(4).toLongLong(),
                                      q.value(5).toInt(), q.value(6).toString()});
        }
        for (const Unfinished& u : unfinished) {
            // A login makes the program's own indexes that a database lacks
            // (a unique one once no two rows hold one key); none other.
            const bool own = declared(u.name, table);
            QString dupes;
            ok = ok && (!u.unique || duplicates(u, table, own, &dupes));
            QString text = QStringLiteral("the index %1 of %2, which the server holds unfinished").arg(u.name, table);
            if (!own)
                text += QStringLiteral(" (not one of the program's own: no login makes it again)");
            else if (dupes.isEmpty())
                text += QStringLiteral("; a login makes it again");
            if (!dupes.isEmpty())
                text += QStringLiteral(": ") + dupes;
            m_out->leftOut << text;
        }
        return ok;
    }

    // One of the program's own indexes, of that table.
    bool declared(const QString& index, const QString& table) const
    {
        const schema::Table* in = nullptr;
        return schema::findIndex(m_c.dialect(), index, &in) && table.compare(QLatin1String(in->name), Qt::CaseInsensitive) == 0;
    }

    // The rows that stand in the way of an unfinished unique index, as the
    // program names them for an index of its own.
    bool duplicates(const Unfinished& u, const QString& table, bool own, QString* text)
    {
        schema::Duplicates d;
        const schema::Table* in = nullptr;
        const schema::Index* ix = own ? schema::findIndex(m_c.dialect(), u.name, &in) : nullptr;
        if (ix) {
            if (!schema::findDuplicates(m_c, *in, *ix, &d))
                return false;
        } else {
            QStringList keys;
            for (int k = 1; k <= u.keys; ++k) {
                bool ok = false;
                keys << m_c.scalar(QStringLiteral("SELECT pg_get_indexdef(CAST(? AS oid), ?, true)"), {u.oid, k}, &ok)
                            .toString();
                if (!ok)
                    return false;
            }
            d.table = table;
            d.columns = keys;
            if (!schema::findDuplicates(m_c, QuotedName(table), keys, u.where, &d))
                return false;
        }
        *text = schema::duplicatesText(d, own);
        return true;
    }

    Connection& m_c;
    ServerSchema* m_out;
};

} // namespace

QString QuotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool ReadServerSchema(Connection& c, ServerSchema* out)
{
    *out = ServerSchema();
    return CatalogReader(c, out).read();
}

QByteArray RestoreScript(const ServerSchema& s)
{
    QStringList lines{
        QStringLiteral("-- Makes the backed-up database %1 again, in one transaction: run in the folder the backup")
            .arg(s.database),
        QStringLiteral("-- was unpacked into, on a new empty database of that name, on the server, port and login"),
        QStringLiteral("-- Server.ini names:"),
        QStringLiteral("--   psql -h <server> -p <port> -U <login> -d %1 -f restore.sql").arg(s.database),
        QStringLiteral("-- The tables, then their rows from <table>.tsv (COPY's text form), then the numbering,"),
        QStringLiteral("-- the keys and the indexes. A failure stops it and leaves the database empty."),
    };
    // Each line of what is left out stays a comment: the text names rows'
    // keys, which may hold line breaks of their own.
    for (const QString& left : s.leftOut) {
        QString text = left;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList parts = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < parts.size(); ++i)
            lines << (i == 0 ? QStringLiteral("-- Left out: ") : QStringLiteral("-- ")) + parts[i];
    }
    lines << QStringList{
        QStringLiteral("\\set ON_ERROR_STOP on"),
        QStringLiteral("\\set QUIET on"),
        QStringLiteral("\\encoding UTF8"),
        QStringLiteral("BEGIN;"),
        QStringLiteral("SET LOCAL client_min_messages = warning;"),
    };
    if (s.schemaName != QLatin1String("public"))
        lines << QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1;").arg(QuotedName(s.schemaName));
    lines << QStringLiteral("SET LOCAL search_path = %1;").arg(QuotedName(s.schemaName)) << s.sequences;
    for (const ServerTable& t : s.tables)
        lines << t.create;
    for (const ServerTable& t : s.tables)
        lines << QStringLiteral("\\copy %1 (%2) FROM '%3'")
                     .arg(QuotedName(t.name), t.columns.join(QStringLiteral(", ")), t.file);
    lines << s.numbering << s.keys << s.indexes << s.foreignKeys << s.owners << QStringLiteral("COMMIT;");
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

} // namespace backup
