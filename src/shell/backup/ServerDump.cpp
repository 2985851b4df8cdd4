#include "ServerDump.h"

#include "platform/Connection.h"
#include "platform/archive/ZipArchive.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace backup {

namespace {

constexpr int kFetchRows = 2000;
constexpr int kFlushBytes = 1 << 18;
const QString kCursor = QStringLiteral("qo_backup_dump");

// A name from the database's own catalog, quoted as it is stored.
QString quoted(QString name) { return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// A name to put into a single-quoted SQL text.
QString literal(QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

struct ColumnInfo {
    QString name;
    QString type;
    QString defaultExpr;
    bool notNull = false;
    bool identity = false;
};

QString typeText(const QString& dataType, const QVariant& charLen, const QVariant& precision, const QVariant& scale)
{
    if (dataType == QLatin1String("character varying") || dataType == QLatin1String("character"))
        return charLen.isNull() ? dataType : QStringLiteral("%1(%2)").arg(dataType, charLen.toString());
    if (dataType == QLatin1String("numeric") && !precision.isNull())
        return QStringLiteral("numeric(%1,%2)").arg(precision.toString(), scale.isNull() ? QStringLiteral("0") : scale.toString());
    return dataType;
}

class Dumper {
public:
    Dumper(Connection& c, zip::ZipWriter& z) : m_c(c), m_z(z) {}

    bool run(const StepProgress& progress)
    {
        QStringList tables;
        if (!tableNames(&tables) || !rowEstimates())
            return false;
        m_progress = progress;
        QStringList schema{QStringLiteral("-- Tables of the database, then their data from <table>.csv:"),
                           QStringLiteral("--   \\copy <table> FROM '<table>.csv' WITH (FORMAT csv, HEADER true)"),
                           QStringLiteral("-- and last the numbering statements at the end of this file."), QString()};
        QStringList numbering;
        for (int i = 0; i < tables.size(); ++i) {
            std::vector<ColumnInfo> cols;
            QStringList key;
            if (!columns(tables[i], &cols) || !primaryKey(tables[i], &key) || !dumpTable(tables[i], cols))
                return false;
            schema << createStatement(tables[i], cols, key);
            for (const ColumnInfo& col : cols)
                if (col.identity)
                    numbering << QStringLiteral("SELECT setval(pg_get_serial_sequence(%1, %2), "
                                                "COALESCE((SELECT MAX(%3) FROM %4), 0) + 1, false);")
                                     .arg(literal(quoted(tables[i])), literal(col.name), quoted(col.name),
                                          quoted(tables[i]));
            m_rowsBefore += m_rows.value(tables[i]) + 1;
            tell(0);
        }
        schema << QString() << numbering;
        if (m_progress)
            m_progress(1000);
        return m_z.addData(QStringLiteral("schema.sql"), schema.join(QLatin1Char('\n')).toUtf8() + '\n') || zipFailed();
    }

    QString error;

private:
    bool dbFailed()
    {
        error = m_c.errorText();
        return false;
    }
    bool zipFailed()
    {
        error = m_z.errorString();
        return false;
    }

    // The rows of each table as the server counts them (its statistics; a
    // table never counted as none), for the progress.
    bool rowEstimates()
    {
        bool ok = false;
        QSqlQuery q = m_c.query(QStringLiteral("SELECT c.relname, GREATEST(c.reltuples, 0)::bigint FROM pg_class c "
                                               "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                               "WHERE n.nspname = current_schema() AND c.relkind = 'r'"),
                                {}, &ok);
        while (ok && q.next()) {
            m_rows.insert(q.value(0).toString(), q.value(1).toLongLong());
            m_allRows += q.value(1).toLongLong() + 1;
        }
        return ok || dbFailed();
    }

    // How far the dump is: the rows of the tables written and `rows` of the
    // table being written, ten times a second at most.
    void tell(qint64 rows)
    {
        if (!m_progress || (rows > 0 && m_clock.isValid() && m_clock.elapsed() < 100))
            return;
        m_clock.start();
        m_progress(int(std::min<qint64>(1000, 1000 * (m_rowsBefore + rows) / std::max<qint64>(1, m_allRows))));
    }

    bool tableNames(QStringList* out)
    {
        bool ok = false;
        QSqlQuery q = m_c.query(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                               "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE' "
                                               "ORDER BY table_name"),
                                {}, &ok);
        while (ok && q.next())
            *out << q.value(0).toString();
        return ok || dbFailed();
    }

    bool columns(const QString& table, std::vector<ColumnInfo>* out)
    {
        bool ok = false;
        QSqlQuery q = m_c.query(QStringLiteral("SELECT column_name, data_type, character_maximum_length, numeric_precision, "
                                               "numeric_scale, is_nullable, column_default, is_identity "
                                               "FROM information_schema.columns "
                                               "WHERE table_schema = current_schema() AND table_name = ? "
                                               "ORDER BY ordinal_position"),
                                {table}, &ok);
        while (ok && q.next())
            out->push_back({q.value(0).toString(), typeText(q.value(1).toString(), q.value(2), q.value(3), q.value(4)),
                            q.value(6).toString(), q.value(5).toString() == QLatin1String("NO"),
                            q.value(7).toString() == QLatin1String("YES")});
        return ok || dbFailed();
    }

    bool primaryKey(const QString& table, QStringList* out)
    {
        bool ok = false;
        QSqlQuery q = m_c.query(
            QStringLiteral("SELECT k.column_name FROM information_schema.table_constraints t "
                           "JOIN information_schema.key_column_usage k ON k.constraint_name = t.constraint_name "
                           "AND k.table_schema = t.table_schema AND k.table_name = t.table_name "
                           "WHERE t.constraint_type = 'PRIMARY KEY' AND t.table_schema = current_schema() "
                           "AND t.table_name = ? ORDER BY k.ordinal_position"),
            {table}, &ok);
        while (ok && q.next())
            *out << quoted(q.value(0).toString());
        return ok || dbFailed();
    }

    static QString createStatement(const QString& table, const std::vector<ColumnInfo>& cols, const QStringList& key)
    {
        QStringList defs;
        for (const ColumnInfo& c : cols) {
            QString d = quoted(c.name) + QLatin1Char(' ') + c.type;
            if (c.identity)
                d += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
            else if (!c.defaultExpr.isEmpty())
                d += QStringLiteral(" DEFAULT ") + c.defaultExpr;
            if (c.notNull)
                d += QStringLiteral(" NOT NULL");
            defs << d;
        }
        if (!key.isEmpty())
            defs << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
        return QStringLiteral("CREATE TABLE %1 (%2);").arg(quoted(table), defs.join(QStringLiteral(", ")));
    }

    // The table's rows through a cursor, a batch at a time, every value in
    // the server's own text form (exact numbers, ISO dates).
    bool dumpTable(const QString& table, const std::vector<ColumnInfo>& cols)
    {
        const qint64 counted = m_rows.value(table);
        qint64 written = 0;
        QStringList select, header;
        for (const ColumnInfo& c : cols) {
            select << quoted(c.name) + QStringLiteral("::text");
            header << CsvField(c.name);
        }
        if (!m_c.exec(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR SELECT %2 FROM %3")
                          .arg(kCursor, select.join(QStringLiteral(", ")), quoted(table))))
            return dbFailed();
        if (!m_z.beginEntry(table + QStringLiteral(".csv")))
            return zipFailed();
        QByteArray buf = header.join(QLatin1Char(',')).toUtf8() + "\r\n";
        for (;;) {
            bool ok = false;
            QSqlQuery q = m_c.query(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(kFetchRows).arg(kCursor), {}, &ok);
            if (!ok)
                return dbFailed();
            int rows = 0;
            QStringList fields;
            while (q.next()) {
                ++rows;
                fields.clear();
                for (int i = 0; i < int(cols.size()); ++i) {
                    const QVariant v = q.value(i);
                    fields << CsvField(v.isNull() ? QString() : v.toString());
                }
                buf += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
                if (buf.size() >= kFlushBytes) {
                    if (!m_z.write(buf))
                        return zipFailed();
                    buf.clear();
                }
            }
            if (rows == 0)
                break;
            written += rows;
            tell(std::min(written, counted));
        }
        if (!m_z.write(buf) || !m_z.endEntry())
            return zipFailed();
        return m_c.exec(QStringLiteral("CLOSE ") + kCursor) || dbFailed();
    }

    Connection& m_c;
    zip::ZipWriter& m_z;
    StepProgress m_progress;
    QHash<QString, qint64> m_rows;
    qint64 m_allRows = 0, m_rowsBefore = 0;
    QElapsedTimer m_clock;
};

} // namespace

QString CsvField(const QString& value)
{
    if (value.isNull())
        return QString();
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = value.isEmpty();
    for (const QChar c : value)
        if (special.contains(c)) {
            quote = true;
            break;
        }
    if (!quote)
        return value;
    QString v = value;
    return QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool DumpServerDatabase(const ConnectionParams& p, const QString& target, const StepProgress& progress, QString* error,
                        WorkStop* stop)
{
    Connection c;
    c.setWorkStop(stop);
    if (!c.open(p) || !c.BeginTrans()) {
        *error = p.database + QStringLiteral(": ") + c.errorText();
        return false;
    }
    zip::ZipWriter z(target);
    Dumper d(c, z);
    QString why;
    // One snapshot for every table: the dump is consistent while others write.
    if (!c.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY")))
        why = c.errorText();
    else if (!z.open())
        why = z.errorString();
    else if (!d.run(progress))
        why = d.error;
    else if (!z.commit())
        why = z.errorString();
    c.RollbackTrans();
    if (why.isEmpty())
        return true;
    z.abandon();
    *error = p.database + QStringLiteral(": ") + why;
    return false;
}

} // namespace backup
