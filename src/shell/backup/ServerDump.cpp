#include "ServerDump.h"

#include "ServerSchema.h"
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

class Dumper {
public:
    Dumper(Connection& c, zip::ZipWriter& z) : m_c(c), m_z(z) {}

    bool run(const StepProgress& progress)
    {
        ServerSchema schema;
        if (!ReadServerSchema(m_c, &schema) || !rowEstimates())
            return dbFailed();
        m_progress = progress;
        for (const ServerTable& t : schema.tables) {
            if (!dumpTable(t))
                return false;
            m_rowsBefore += m_rows.value(t.name) + 1;
            tell(0);
        }
        if (m_progress)
            m_progress(1000);
        return m_z.addData(QStringLiteral("restore.sql"), RestoreScript(schema)) || zipFailed();
    }

    CopyError error;

private:
    bool dbFailed()
    {
        error.text = m_c.errorText().isEmpty() ? QStringLiteral("its tables could not be read") : m_c.errorText();
        return false;
    }
    bool zipFailed()
    {
        error = {m_z.errorString(), m_z.diskFull()};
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
        return ok;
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

    // The table's rows through a cursor, a batch at a time, every value in
    // the server's own text form (exact numbers, ISO dates, bytea in hex).
    bool dumpTable(const ServerTable& t)
    {
        const qint64 counted = m_rows.value(t.name);
        qint64 written = 0;
        QStringList select;
        for (const QString& col : t.columns)
            select << col + QStringLiteral("::text");
        if (!m_c.exec(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR SELECT %2 FROM %3")
                          .arg(kCursor, select.join(QStringLiteral(", ")), QuotedName(t.name))))
            return dbFailed();
        if (!m_z.beginEntry(t.file))
            return zipFailed();
        const int cols = int(t.columns.size());
        QByteArray buf;
        for (;;) {
            bool ok = false;
            QSqlQuery q = m_c.query(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(kFetchRows).arg(kCursor), {}, &ok);
            if (!ok)
                return dbFailed();
            int rows = 0;
            while (q.next()) {
                ++rows;
                for (int i = 0; i < cols; ++i) {
                    if (i > 0)
                        buf += '\t';
                    const QVariant v = q.value(i);
                    buf += CopyTextField(v.isNull() ? QString() : v.toString());
                }
                buf += '\n';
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

bool DumpServerDatabase(const ConnectionParams& p, const QString& target, const StepProgress& progress,
                        CopyError* error, WorkStop* stop)
{
    Connection c;
    c.setWorkStop(stop);
    if (!c.open(p) || !c.BeginTrans()) {
        *error = {p.database + QStringLiteral(": ") + c.errorText()};
        return false;
    }
    zip::ZipWriter z(target);
    Dumper d(c, z);
    CopyError why;
    // One snapshot for every table: the dump is consistent while others write.
    bool done = false;
    if (!c.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY")))
        why.text = c.errorText();
    else if (!z.open())
        why = {z.errorString(), z.diskFull()};
    else if (!d.run(progress))
        why = d.error;
    else if (!z.commit())
        why = {z.errorString(), z.diskFull()};
    else
        done = true;
    c.RollbackTrans();
    if (done)
        return true;
    z.abandon();
    *error = {p.database + QStringLiteral(": ") + why.text, why.diskFull};
    return false;
}

} // namespace backup
