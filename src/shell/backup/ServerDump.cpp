#include "ServerDump.h"

#include "ServerSchema.h"
#include "platform/Connection.h"
#include "platform/PgCopyOut.h"
#include "platform/archive/ZipArchive.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace backup {

namespace {

constexpr int kFlushBytes = 1 << 18;

class Dumper {
public:
    Dumper(Connection& c, zip::ZipWriter& z, const WorkStop* stop) : m_c(c), m_z(z), m_stop(stop) {}

    bool run(const StepProgress& progress)
    {
        ServerSchema schema;
        if (!ReadServerSchema(m_c, &schema) || !rowEstimates())
            return dbFailed();
        if (!schema.leftOut.isEmpty())
            leftOut = QStringLiteral("The backup of the database %1 leaves out what the server holds unfinished and "
                                     "does not use, so that its restore gives the database as it works now:\r\n- ")
                          .arg(schema.database)
                      + schema.leftOut.join(QStringLiteral("\r\n- "));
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
    QString leftOut;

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
    // table being written, told each time it passes another thousandth.
    void tell(qint64 rows)
    {
        const int now = int(std::min<qint64>(1000, 1000 * (m_rowsBefore + rows) / std::max<qint64>(1, m_allRows)));
        if (!m_progress || now == m_told)
            return;
        m_told = now;
        m_progress(now);
    }

    // The table's rows in the server's own COPY text form, the form
    // restore.sql's \copy reads back, a row a line.
    bool dumpTable(const ServerTable& t)
    {
        const qint64 counted = m_rows.value(t.name);
        qint64 written = 0;
        if (!m_z.beginEntry(t.file))
            return zipFailed();
        // Rows gathered in room kept for them (filled and emptied again, its
        // memory neither given back nor grown a row at a time).
        QByteArray buf;
        buf.reserve(2 * kFlushBytes);
        bool zipOk = true;
        QString why;
        const bool copied = platform::PgCopyOut(
            m_c,
            QStringLiteral("COPY %1 (%2) TO STDOUT").arg(QuotedName(t.name), t.columns.join(QStringLiteral(", "))),
            [&](const char* row, int size) {
                buf.append(row, size);
                if (buf.size() >= kFlushBytes) {
                    zipOk = m_z.write(buf);
                    buf.resize(0);
                }
                tell(std::min(++written, counted));
                return zipOk;
            },
            &why, m_stop);
        if (!zipOk || !copied) {
            if (zipOk) {
                error.text = why;
                return false;
            }
            return zipFailed();
        }
        return (m_z.write(buf) && m_z.endEntry()) || zipFailed();
    }

    Connection& m_c;
    zip::ZipWriter& m_z;
    const WorkStop* m_stop;
    StepProgress m_progress;
    QHash<QString, qint64> m_rows;
    qint64 m_allRows = 0, m_rowsBefore = 0;
    int m_told = -1;
};

} // namespace

bool DumpServerDatabase(const ConnectionParams& p, const QString& target, const StepProgress& progress,
                        CopyError* error, WorkStop* stop, QString* leftOut)
{
    Connection c;
    c.setWorkStop(stop);
    if (!c.open(p) || !c.BeginTrans()) {
        *error = {p.database + QStringLiteral(": ") + c.errorText()};
        return false;
    }
    zip::ZipWriter z(target);
    Dumper d(c, z, stop);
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
    if (done) {
        if (leftOut)
            *leftOut = d.leftOut;
        return true;
    }
    z.abandon();
    *error = {p.database + QStringLiteral(": ") + why.text, why.diskFull};
    return false;
}

} // namespace backup
