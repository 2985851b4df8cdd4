#include "RepairDatabase.h"

#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/PrivateFiles.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {
QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// The progress of one step: the connection's progress hook stops the
// statement running when the repair is cancelled and, ten times a second at
// most, tells how far the step has come.
class StepProgress {
public:
    // `done` is told how many times the hook has been called (a measure of
    // the statement's work) and answers how far the step is, 0 to 1.
    StepProgress(const RepairProgress& p, RepairStep step, Connection& c, std::function<double(qint64 ticks)> done)
        : m_p(p), m_step(step), m_c(c), m_done(std::move(done))
    {
        tell(0);
        m_clock.start();
        m_c.setProgressHandler([this] {
            ++m_ticks;
            if (cancelled())
                return false;
            if (m_clock.elapsed() >= 100) {
                m_clock.restart();
                tell(int(std::clamp(m_done(m_ticks), 0.0, 0.99) * 100));
            }
            return true;
        });
    }
    ~StepProgress() { m_c.setProgressHandler({}); }
    bool cancelled() const { return m_p.cancel && m_p.cancel->load(); }

private:
    void tell(int percent)
    {
        if (m_p.report && percent != m_last) {
            m_last = percent;
            m_p.report(m_step, percent);
        }
    }
    const RepairProgress& m_p;
    RepairStep m_step;
    Connection& m_c;
    std::function<double(qint64)> m_done;
    QElapsedTimer m_clock;
    qint64 m_ticks = 0;
    int m_last = -1;
};

// How far through its pages a reading connection is.
std::function<double(qint64)> pagesDone(Connection& c)
{
    const qint64 start = c.pagesRead();
    const double pages = std::max<qint64>(1, c.scalar(QStringLiteral("PRAGMA page_count")).toLongLong());
    return [&c, start, pages](qint64) { return double(c.pagesRead() - start) / pages; };
}

// How far the integrity check of a file is. It reads every page once and
// then looks every row up in each index of its table, which is most of its
// time: its work is told by the progress hook's calls, about one for every
// 470 rows and index entries (measured on a year's file). The rows are
// counted first; a file whose rows cannot be counted is told by its pages.
std::function<double(qint64)> checkDone(Connection& c)
{
    double work = 0;
    bool ok = true;
    QStringList tables;
    ok = c.forEachRow(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), {},
                      [&](const QSqlQuery& q) {
                          tables << q.value(0).toString();
                          return true;
                      });
    for (const QString& t : std::as_const(tables)) {
        if (!ok)
            break;
        const qint64 rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(t)), {}, &ok).toLongLong();
        const qint64 indexes = c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"),
                                        {t}, &ok)
                                   .toLongLong();
        work += double(rows) * double(1 + indexes);
    }
    if (!ok || work <= 0)
        return pagesDone(c);
    const double ticks = std::max(1.0, work / 470.0);
    return [ticks](qint64 done) { return double(done) / ticks; };
}

bool isCancelled(const RepairProgress& p) { return p.cancel && p.cancel->load(); }

// The lines of PRAGMA integrity_check; {"ok"} for a sound file.
bool integrityCheck(Connection& c, QStringList* lines, QString* error)
{
    bool ok = false;
    QSqlQuery q = c.query(QStringLiteral("PRAGMA integrity_check"), {}, &ok);
    if (!ok) {
        *error = c.errorText();
        return false;
    }
    while (q.next())
        lines->append(q.value(0).toString());
    return true;
}

bool isSound(const QStringList& lines)
{
    return lines.size() == 1 && lines.first().compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
}

bool openFile(Connection& c, const QString& path, bool readOnly = false)
{
    ConnectionParams p;
    p.driver = QStringLiteral("QSQLITE");
    p.database = path;
    p.readOnly = readOnly;
    return c.open(p);
}


// Every row of a query, to the last; false when reading stops early (a
// damaged page), with the reason.
bool eachRow(Connection& c, const QString& sql, const std::function<bool(const QSqlQuery&)>& use, QString* error)
{
    bool ok = false;
    QSqlQuery q = c.query(sql, {}, &ok);
    if (!ok) {
        *error = c.errorText();
        return false;
    }
    while (q.next())
        if (!use(q))
            return false;
    if (q.lastError().isValid()) {
        *error = q.lastError().databaseText();
        return false;
    }
    return true;
}

// The copy made afresh from the tables' rows: a damaged index (which the
// whole-file copy reads) is made anew from its table. Tables first, then
// their rows read past every index, then the indexes, views and triggers.
bool rebuildFromTables(Connection& source, const QString& destination, QString* error)
{
    Connection copy;
    if (!openFile(copy, destination) || !copy.exec(QStringLiteral("BEGIN"))) {
        *error = copy.errorText();
        return false;
    }
    auto failed = [&] {
        if (error->isEmpty())
            *error = copy.errorText();
        return false;
    };
    QList<QStringList> schema; // type, name, sql
    if (!eachRow(source,
                 QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY "
                                "CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END, rowid"),
                 [&](const QSqlQuery& q) {
                     schema << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
                     return true;
                 },
                 error))
        return false;
    for (const QStringList& item : std::as_const(schema)) {
        if (item[1].startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue; // made by SQLite itself
        if (!copy.exec(item[2]))
            return failed();
        if (item[0] != QLatin1String("table"))
            continue;
        QSqlQuery insert;
        bool prepared = false;
        const bool copied = eachRow(source, QStringLiteral("SELECT * FROM %1 NOT INDEXED").arg(quoted(item[1])),
                                    [&](const QSqlQuery& row) {
                                        const int n = row.record().count();
                                        if (!prepared) {
                                            insert = copy.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                                                      .arg(quoted(item[1]),
                                                                           QStringList(n, QStringLiteral("?")).join(',')),
                                                                  &prepared);
                                            if (!prepared)
                                                return false;
                                        }
                                        QVariantList values;
                                        for (int c = 0; c < n; ++c)
                                            values << row.value(c);
                                        return copy.run(insert, values);
                                    },
                                    error);
        if (!copied)
            return failed();
    }
    // The numbering of AUTOINCREMENT tables goes on where it was.
    bool read = false;
    const QVariant numbered =
        copy.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'"), {}, &read);
    if (!read)
        return failed();
    if (numbered.isValid()) {
        if (!copy.exec(QStringLiteral("DELETE FROM sqlite_sequence"))
            || !eachRow(source, QStringLiteral("SELECT name, seq FROM sqlite_sequence"),
                        [&](const QSqlQuery& q) {
                            return copy.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                                             {q.value(0), q.value(1)});
                        },
                        error))
            return failed();
    }
    return copy.exec(QStringLiteral("COMMIT")) || failed();
}
} // namespace

RepairResult RepairDatabase(const QString& sourceFile, const QString& destinationFile, const RepairProgress& progress)
{
    RepairResult r;
    const QFileInfo src(sourceFile);
    const QFileInfo dst(destinationFile);
    if (sourceFile.trimmed().isEmpty() || !src.isFile()) {
        r.message = QStringLiteral("The database file was not found: ") + sourceFile;
        return r;
    }
    if (destinationFile.trimmed().isEmpty() || dst.absoluteFilePath() == src.absoluteFilePath()) {
        r.message = QStringLiteral("The repaired copy needs a file name of its own.");
        return r;
    }
    if (dst.exists()) {
        r.message = QStringLiteral("The file already exists: ") + destinationFile;
        return r;
    }
    const QString copyPath = dst.absoluteFilePath();
    auto cancelled = [&] {
        QFile::remove(copyPath);
        r.ok = false;
        r.cancelled = true;
        r.message = QStringLiteral("The repair was cancelled.");
        return r;
    };

    {
        Connection source;
        // The damaged file itself is only read.
        if (!openFile(source, src.absoluteFilePath(), true)) {
            r.message = source.errorText();
            return r;
        }
        // A file too damaged to be checked may still be copied: the check's
        // own error is then what is logged.
        QString error;
        bool checked = false;
        {
            const StepProgress step(progress, RepairStep::Check, source, checkDone(source));
            checked = integrityCheck(source, &r.problems, &error);
        }
        if (isCancelled(progress))
            return cancelled();
        if (!checked)
            r.problems = QStringList{error};
        else if (isSound(r.problems))
            r.problems.clear();
        // The file name is a bound value, as every value is; the copy is
        // readable by its owner only.
        bool copied = false;
        {
            const double whole = std::max<qint64>(1, src.size());
            const StepProgress step(progress, RepairStep::Copy, source,
                                    [&](qint64) { return double(QFileInfo(copyPath).size()) / whole; });
            copied = AppEnv::createPrivateFile(copyPath) && source.exec(QStringLiteral("VACUUM INTO ?"), {copyPath});
        }
        if (isCancelled(progress))
            return cancelled();
        if (!copied) {
            r.message = source.errorText();
            QFile::remove(copyPath);
            // A damaged page stopped the whole-file copy: the rows are read
            // table by table instead, and the indexes made anew.
            QString why;
            bool rebuilt = false;
            {
                const StepProgress step(progress, RepairStep::Copy, source, pagesDone(source));
                rebuilt = AppEnv::createPrivateFile(copyPath) && rebuildFromTables(source, copyPath, &why);
            }
            if (isCancelled(progress))
                return cancelled();
            if (!rebuilt) {
                if (!why.isEmpty())
                    r.message = why;
                QFile::remove(copyPath);
                return r;
            }
            r.message.clear();
        }
    }

    Connection copy;
    QStringList lines;
    QString error;
    bool sound = false;
    if (openFile(copy, copyPath)) {
        const StepProgress step(progress, RepairStep::CheckCopy, copy, checkDone(copy));
        sound = integrityCheck(copy, &lines, &error) && isSound(lines);
    }
    copy.close();
    if (isCancelled(progress))
        return cancelled();
    if (!sound) {
        r.message = error.isEmpty() ? QStringLiteral("The repaired copy did not pass the integrity check.") : error;
        return r;
    }

    if (!r.problems.isEmpty()) {
        const QString logPath = copyPath + QStringLiteral(".log");
        QFile log(logPath);
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            PrivateFiles::ownerOnly(logPath);
            QTextStream out(&log);
            out << sourceFile << '\n';
            for (const QString& p : std::as_const(r.problems))
                out << p << '\n';
        }
        r.message = logPath;
    }
    if (progress.report)
        progress.report(RepairStep::CheckCopy, 100);
    r.ok = true;
    return r;
}

QString RepairedCopyName(const QString& file)
{
    return QFileInfo(file).absoluteFilePath() + QStringLiteral(".repaired-")
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

RepairResult ReplaceWithRepaired(const QString& file, const QString& copy, RepairResult r)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QString kept = path + QStringLiteral(".damaged-") + stamp;
    if (!QFile::rename(path, kept)) {
        QFile::remove(copy);
        return {false, false, QStringLiteral("The damaged file cannot be moved aside: ") + path, r.problems, {}};
    }
    auto moveJournals = [](const QString& from, const QString& to) {
        for (const char* journal : {"-wal", "-shm"})
            if (QFile::exists(from + QLatin1String(journal)))
                QFile::rename(from + QLatin1String(journal), to + QLatin1String(journal));
    };
    moveJournals(path, kept);
    if (!QFile::rename(copy, path)) {
        QFile::rename(kept, path);
        moveJournals(kept, path);
        return {false, false, QStringLiteral("The repaired copy cannot take the file's place: ") + copy, r.problems, {}};
    }
    r.keptAs = kept;
    return r;
}

RepairResult RepairDatabaseFile(const QString& file)
{
    const QString copy = RepairedCopyName(file);
    RepairResult r = RepairDatabase(QFileInfo(file).absoluteFilePath(), copy);
    if (!r.ok)
        return r;
    return ReplaceWithRepaired(file, copy, r);
}
