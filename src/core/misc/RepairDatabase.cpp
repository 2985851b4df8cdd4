/*
 * Rebuilds an SQLite database into a new file and can then put that copy in the original's place.
 * RepairDatabase opens the source read-only, gathers what the integrity check finds, copies with
 * VACUUM INTO, then opens the copy and demands a passing check. RepairDatabaseFile builds on it:
 * the original is renamed aside only after the copy has passed, and the copy then takes the freed
 * name.
 */
#include "RepairDatabase.h"

#include "AppEnv.h"
#include "Connection.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

namespace {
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
    // A passing check yields exactly one row, so the count matters too: one row naming a fault is
    // not sound, and neither is an empty list.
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
} // namespace

RepairResult RepairDatabase(const QString& sourceFile, const QString& destinationFile)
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
        // After this chain an empty r.problems stands for a sound source; the log below is written
        // only when it holds something.
        if (!integrityCheck(source, &r.problems, &error))
            r.problems = QStringList{error};
        else if (isSound(r.problems))
            r.problems.clear();
        // The file name is a bound value, as every value is; the copy is
        // readable by its owner only.
        if (!AppEnv::createPrivateFile(dst.absoluteFilePath()) || !source.exec(QStringLiteral("VACUUM INTO ?"), {dst.absoluteFilePath()})) {
            r.message = source.errorText();
            // A partial file left here would make the next run with this name stop at the exists
            // check above.
            QFile::remove(dst.absoluteFilePath());
            return r;
        }
    }

    Connection copy;
    QStringList lines;
    QString error;
    if (!openFile(copy, dst.absoluteFilePath()) || !integrityCheck(copy, &lines, &error) || !isSound(lines)) {
        // error is filled only when the check statement itself failed; a copy that cannot be
        // opened or that lists problems gets the fixed text.
        r.message = error.isEmpty() ? QStringLiteral("The repaired copy did not pass the integrity check.") : error;
        copy.close();
        return r;
    }
    copy.close();

    if (!r.problems.isEmpty()) {
        const QString logPath = dst.absoluteFilePath() + QStringLiteral(".log");
        QFile log(logPath);
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            QTextStream out(&log);
            out << sourceFile << '\n';
            for (const QString& p : std::as_const(r.problems))
                out << p << '\n';
        }
        r.message = logPath;
    }
    r.ok = true;
    return r;
}

RepairResult RepairDatabaseFile(const QString& file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    // One stamp serves both names, so data.db gives data.db.repaired-<stamp> and
    // data.db.damaged-<stamp>, both in the file's own directory.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const QString copy = path + QStringLiteral(".repaired-") + stamp;
    RepairResult r = RepairDatabase(path, copy);
    if (!r.ok)
        return r;
    const QString kept = path + QStringLiteral(".damaged-") + stamp;
    // QFile::rename does not overwrite, so the original has to give up its name before the copy
    // can take it.
    if (!QFile::rename(path, kept)) {
        QFile::remove(copy);
        return {false, QStringLiteral("The damaged file cannot be moved aside: ") + path, r.problems, {}};
    }
    // SQLite finds a write-ahead log by the database's name. Left behind, the old -wal would lie
    // beside the repaired file, and the kept file would lose whatever was committed only there.
    auto moveJournals = [](const QString& from, const QString& to) {
        for (const char* journal : {"-wal", "-shm"})
            if (QFile::exists(from + QLatin1String(journal)))
                QFile::rename(from + QLatin1String(journal), to + QLatin1String(journal));
    };
    moveJournals(path, kept);
    if (!QFile::rename(copy, path)) {
        // Undoes the two moves above, so the original and its journals have their names again.
        QFile::rename(kept, path);
        moveJournals(kept, path);
        return {false, QStringLiteral("The repaired copy cannot take the file's place: ") + copy, r.problems, {}};
    }
    r.keptAs = kept;
    return r;
}
