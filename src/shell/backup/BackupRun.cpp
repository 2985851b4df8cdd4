/*
 * Takes a backup as a chain of steps: settings, reminder, schedule, folder, copies, the date of
 * the run, and the archive. The copying and the archive go through longPart, which works at once
 * or hands over to longWork, so whatever follows them stands in a callback and not after the call.
 * Copies are written under temporary names and take their final ones after all of them are whole.
 * m_copies then feeds the archive, while m_written also takes in the archive itself. A failed or
 * cancelled archive does not undo the copies.
 */
#include "BackupRun.h"

#include "BackupRules.h"
#include "BackupSettings.h"
#include "DatabaseCopy.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/Dates.h"
#include "core/work/LongWork.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/WorkStop.h"
#include "platform/archive/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <filesystem>

namespace backup {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void stop(const QString& text) { ClsEntry().GenerateErr(0, text); }
void stop(const Connection& c) { ClsEntry().GenerateErr(c); }

// The temporary name a copy is written under, hidden in the same folder.
QString partName(const QString& finalPath)
{
    // "11-Dec-26_a.db" becomes ".11-Dec-26_a.db.part". Staying in the same folder lets the later
    // rename work without copying data.
    const QFileInfo fi(finalPath);
    return fi.dir().filePath(QLatin1Char('.') + fi.fileName() + QStringLiteral(".part"));
}

// What runs that were killed or crashed on any day left in the folder: a
// copy under its temporary name, ".<day>_<file>.part", with SQLite's
// journal of it or the file its zip was being written into,
// ".<day>_<file>.part.XXXXXX"; the archive's,
// "<mobile>_<day>_<data file>.zip.XXXXXX"; the write probe. (Where the file
// system allows, the program's unfinished files have no name at all.)
void removeLeftovers(const QString& folder, const QStringList& copies, const QString& mobileNo,
                     const QString& dataFileName)
{
    const QString day = QStringLiteral("\\d\\d-[A-Za-z]{3}-\\d\\d");
    const QString temp = QStringLiteral("\\.[A-Za-z0-9]{6}");
    QStringList names;
    // Escaped, so that the dot in a file name matches only a dot.
    for (const QString& c : copies)
        names << QRegularExpression::escape(FileNamePart(c));
    // The pattern is anchored at both ends, which spares finished files: "11-Dec-26_a.db" lacks
    // the leading dot and ".part", and a finished ".zip" lacks the six characters after it. All
    // values go into one arg call, so a "%1" inside a file name is not replaced in turn.
    const QRegularExpression leftover(
        QStringLiteral("^(\\.%1_(%2)\\.part(%3|-journal|-wal)?|%4_%1_%5\\.zip%3|\\.qo-backup-[A-Za-z0-9]{6})$")
            .arg(day, names.join(QLatin1Char('|')), temp, QRegularExpression::escape(FileNamePart(mobileNo)),
                 QRegularExpression::escape(FileNamePart(dataFileName).left(6))));
    const QDir dir(folder.trimmed());
    // Names that begin with a dot are hidden on Unix, and entryList leaves them out without the
    // Hidden filter.
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (leftover.match(f).hasMatch())
            QFile::remove(dir.filePath(f));
}

// The disk of the backup folder had no room: the one message of both
// engines, and of the copies and the archive.
void diskFull(const QString& folder, const QString& kept)
{
    Ui::MsgBox(
        QStringLiteral("The disk of the backup folder is full: ") + QDir(folder.trimmed()).absolutePath() + kCrLf + kept
            + kCrLf
            + QStringLiteral("Free some space on it, or choose another backup folder, and take the backup again."),
        Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Backup Folder Full"));
}

bool moveInto(const QString& from, const QString& to, QString* error)
{
    std::error_code ec;
    // replaces a file of that name in one step
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec)
        *error = to + QStringLiteral(": ") + QString::fromLocal8Bit(ec.message());
    return !ec;
}

} // namespace

// A failed query and an absent year row both give false and leave *date untouched.
bool LastMailedBackup(Connection& main, QDate* date)
{
    bool ok = false;
    QSqlQuery q = main.query(QStringLiteral("SELECT BackupDate FROM tbYear WHERE cocode = ? AND YearId = ?")
                                 + main.dialect().limit(1),
                             {ls().CompanyCode, ls().CurrentYearId}, &ok);
    if (!ok || !q.next())
        return false;
    *date = DateFromDb(q.value(0));
    return true;
}

void BackupRun::report(int value, int maximum, const QString& what)
{
    if (progress)
        progress(value, maximum, what);
}

// Without longWork, both functions run before this returns, the stop pointer is null and done is
// true. With it, they may run after the caller has returned, so they must own what they capture,
// and the work has to test the pointer before using it.
void BackupRun::longPart(std::function<void(const Tell& tell, WorkStop* stop)> work,
                         std::function<void(bool done)> then)
{
    if (!longWork) {
        {
            WaitCursor wait;
            work([this](int value, int maximum, const QString& what) { report(value, maximum, what); }, nullptr);
        }
        then(true);
        return;
    }
    longWork->startWithoutDatabase(
        [work = std::move(work)](work::Progress& p) {
            QString shown;
            work(
                [&](int value, int maximum, const QString& what) {
                    // A new text opens a step with its own maximum; the same text again just moves
                    // the value.
                    if (what != shown) {
                        shown = what;
                        p.step(what, maximum, value);
                    } else {
                        p.done(value);
                    }
                },
                &p.stop());
        },
        [then = std::move(then)](work::LongWork::Outcome outcome) {
            // Everything but a cancel counts as done, so a failure of the work itself has to
            // travel in the state it shares with the callback.
            then(outcome != work::LongWork::Outcome::Cancelled);
        });
}

RunOutcome BackupRun::run(bool& loggedOn, bool forced)
{
    // The callback writes to a local variable by reference, so the run has to end before this
    // function returns.
    Q_ASSERT(!longWork);
    RunOutcome outcome = RunOutcome::Failed;
    run(loggedOn, forced, [&outcome](RunOutcome o) { outcome = o; });
    return outcome;
}

void BackupRun::run(bool& loggedOn, bool forced, std::function<void(RunOutcome)> ended)
{
    // Cleared first, so that a second run on the same object does not report files of the one
    // before.
    m_copies.clear();
    m_written.clear();
    m_leftOut.clear();
    m_dataFileName.clear();
    m_cancelled = false;
    Connection& main = CnMain();
    // The columns are upgraded before LoadSettings reads the settings, and only on an open
    // connection.
    if (!main.ensureOpen() || !UpgradeBackupColumns(main)) {
        stop(main);
        return ended(RunOutcome::Failed);
    }
    BackupSettings s;
    bool found = false;
    if (!LoadSettings(main, &s, &found)) {
        stop(main);
        return ended(RunOutcome::Failed);
    }
    if (!found)
        return ended(RunOutcome::NoSettings);
    // This stands ahead of the schedule test, so the reminder also appears when no backup is
    // scheduled now.
    if (!forced)
        remind(main, s);

    if (!TimeQualifies(s, loggedOn, forced))
        return ended(RunOutcome::NotScheduled);
    // Set before the folder and the day are checked, so it stays true even if the run ends there.
    // With "OF", a call with false qualifies, and the next one, now with true, ends as
    // NotScheduled.
    loggedOn = true;
    if (!QFileInfo(s.Path).isDir()) {
        Ui::MsgBox(QStringLiteral("Destination Path Not Found, Redefine Scheduler"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Invalid Destination"));
        return ended(RunOutcome::FolderMissing);
    }
    if (AlreadyRunToday(s, today))
        return ended(RunOutcome::DoneToday);
    if (!DayQualifies(s, today, forced))
        return ended(RunOutcome::NotToday);

    // The settings and the callback are captured by value because this function may have returned
    // by then. The BackupRun object itself must live until ended is called.
    copyAll(s, main, [this, s, forced, ended](bool copied) {
        if (!copied)
            return ended(m_cancelled ? RunOutcome::Cancelled : RunOutcome::Failed);
        Connection& main = CnMain();
        // Only a run whose copies were made counts as today's run.
        if (s.firstTimeOnly() && !SetLastRunDate(main, today)) {
            stop(main);
            return ended(RunOutcome::Failed);
        }
        Ui::MsgBox(QStringLiteral("Backup Completed Successfully On HardDrive."), Ui::Icon::Information,
                   Ui::Buttons::Ok, QStringLiteral("Backup Completed"));
        if (!m_leftOut.isEmpty())
            Ui::MsgBox(m_leftOut.join(kCrLf + kCrLf), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                       QStringLiteral("Backup Completed"));
        // The outcome is Copied whatever becomes of the archive.
        mailStep(main, forced, [ended] { ended(RunOutcome::Copied); });
    });
}

void BackupRun::remind(Connection& main, const BackupSettings& s)
{
    QDate last;
    // The order of the tests matters: LastMailedBackup fills last, which MailDue then reads.
    if (!s.mailing() || !LastMailedBackup(main, &last) || !MailDue(s, last, today))
        return;
    Ui::MsgBox(QStringLiteral("Your Are Taken Backup Before ") + QString::number(last.daysTo(today))
               + QStringLiteral(" Days on Your Emailid : ") + s.EmailId.trimmed() + kCrLf
               + QStringLiteral("Please Take Backup By Manually Select From Utility-[Data Backup] Click On [Email Data] "
                                "Button Option"));
}

void BackupRun::copyAll(const BackupSettings& s, Connection& main, std::function<void(bool copied)> then)
{
    const QString& folder = s.Path;
    QString unread;
    const std::vector<BackupSource> sources = BackupSources(main, &unread);
    // A source that could not be read ends the whole backup before a file is written.
    if (!unread.isEmpty()) {
        stop(unread);
        return then(false);
    }
    if (sources.empty()) {
        stop(QStringLiteral("No database was found to back up."));
        return then(false);
    }
    {
        // Creating a file shows early whether the folder can be written to. The block ends the
        // probe's life, which removes it before the copying starts.
        QTemporaryFile probe(FolderWithSeparator(folder) + QStringLiteral(".qo-backup-XXXXXX"));
        if (!probe.open()) {
            stop(QStringLiteral("Cannot write to the backup folder ") + folder.trimmed() + kCrLf + probe.errorString());
            return then(false);
        }
    }
    m_dataFileName = sources.front().fileName;
    // What the copying work and what follows it share.
    struct Copies {
        QStringList finals, parts, leftOut;
        CopyError error;
        bool ok = true;
    };
    // Shared by both functions below, since either may outlive this call.
    auto c = std::make_shared<Copies>();
    QStringList names;
    for (const BackupSource& src : sources) {
        c->finals << CopyPath(folder, today, src.fileName);
        c->parts << partName(c->finals.last());
        names << src.fileName;
    }
    removeLeftovers(s.Path, names, s.MobileNo, m_dataFileName);
    longPart(
        [c, sources](const Tell& tell, WorkStop* stopAsked) {
            const int n = int(sources.size());
            for (int i = 0; c->ok && i < n; ++i) {
                const BackupSource& src = sources[size_t(i)];
                QFile::remove(c->parts[i]); // a leftover of an interrupted run
                // Each source counts for 1000 parts: with three sources, the second one a quarter
                // done reports 1250 of 3000.
                tell(i * 1000, n * 1000, src.fileName);
                QString leftOut;
                c->ok = CopySource(
                    src, c->parts[i], [&](int permille) { tell(i * 1000 + permille, n * 1000, src.fileName); },
                    &c->error, stopAsked, &leftOut);
                // Something left out is no failure; the text is kept and shown once the backup is
                // complete.
                if (!leftOut.isEmpty())
                    c->leftOut << leftOut;
            }
            // Once every copy is whole they take their names; Cancel no longer stops that.
            if (c->ok && stopAsked && !stopAsked->commitStarts())
                c->ok = false;
            // Renaming waits for the last copy, so a copy that fails does not replace an earlier
            // backup of the same day.
            for (int i = 0; c->ok && i < n; ++i)
                c->ok = moveInto(c->parts[i], c->finals[i], &c->error.text);
        },
        [this, c, folder, then = std::move(then)](bool done) {
            // Removing a part that was never written does nothing, so the whole list can be gone
            // through. The error is looked at only when the work was not cancelled.
            if (!done || !c->ok) {
                for (const QString& p : c->parts)
                    QFile::remove(p);
                if (done && c->error.diskFull) {
                    diskFull(folder, QStringLiteral("No copy was kept."));
                } else if (done) {
                    stop(c->error.text);
                } else {
                    m_cancelled = true;
                    Ui::MsgBox(QStringLiteral("Backup Cancelled. No copy was kept."), Ui::Icon::Information,
                               Ui::Buttons::Ok, QStringLiteral("Backup Cancelled"));
                }
                return then(false);
            }
            m_copies = c->finals;
            m_written = c->finals;
            m_leftOut = c->leftOut;
            then(true);
        });
}

void BackupRun::mailStep(Connection& main, bool forced, std::function<void()> then)
{
    // The settings are read afresh, so a change saved during the copying counts here.
    BackupSettings s;
    bool found = false;
    if (!LoadSettings(main, &s, &found)) {
        stop(main);
        return then();
    }
    QDate last;
    // A forced run skips the interval, but mailing must still be switched on and the year's row
    // must exist.
    if (!found || !s.mailing() || !LastMailedBackup(main, &last) || !(forced || MailDue(s, last, today)))
        return then();
    Ui::MsgBox(QStringLiteral("Email Data To Email Id : ") + s.EmailId.trimmed() + kCrLf
                   + QStringLiteral("Please Check Your Internet Connection"),
               Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Email Date"));
    writeArchive(ArchivePath(s.Path, s.MobileNo, today, m_dataFileName), [then = std::move(then)](bool written) {
        // There is no mail here: the archive stays in the backup folder.
        if (written)
            Ui::MsgBox(QStringLiteral(" Not send"));
        then();
    });
}

void BackupRun::writeArchive(const QString& path, std::function<void(bool written)> then)
{
    qint64 total = 0;
    for (const QString& c : m_copies)
        total += QFileInfo(c).size();
    struct Archive {
        bool ok = false, full = false;
        QString error;
    };
    auto a = std::make_shared<Archive>();
    longPart(
        [a, path, total, copies = m_copies](const Tell& tell, WorkStop* stopAsked) {
            // 300 of 1200 bytes give 250. When all copies are empty the total is 0, and the full
            // 1000 is returned instead of dividing by it.
            const auto scaled = [total](qint64 bytes) { return total > 0 ? int(1000 * bytes / total) : 1000; };
            const QString what = QFileInfo(path).fileName();
            zip::ZipWriter z(path);
            a->ok = z.open();
            qint64 before = 0;
            for (const QString& c : copies) {
                if (!a->ok)
                    break;
                // The callback's bytes are added to the sizes of the files already packed, so the
                // progress does not start over with each file.
                a->ok = z.addFile(
                    QFileInfo(c).fileName(), c, [&](qint64 bytes) { tell(scaled(before + bytes), 1000, what); },
                    stopAsked);
                before += QFileInfo(c).size();
            }
            // The finished archive takes its name; Cancel no longer stops that.
            a->ok = a->ok && (!stopAsked || stopAsked->commitStarts()) && z.commit();
            if (!a->ok) {
                // Taken over now, because the writer is gone when the callback runs.
                a->error = z.errorString();
                a->full = z.diskFull();
            }
        },
        [this, a, path, then = std::move(then)](bool done) {
            // m_cancelled stays false here, as it stands for cancelled copying.
            if (!done) {
                Ui::MsgBox(QStringLiteral("The archive was cancelled. The copies on the hard drive are kept."),
                           Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Backup Cancelled"));
                return then(false);
            }
            if (!a->ok && a->full) {
                diskFull(QFileInfo(path).absolutePath(),
                         QStringLiteral("The archive was not kept. The copies on the hard drive are kept."));
                return then(false);
            }
            if (!a->ok) {
                stop(path + QStringLiteral(": ") + a->error);
                return then(false);
            }
            // Added to m_written alone; m_copies stays the list of what goes into an archive.
            m_written << path;
            then(true);
        });
}

// The blocking form of run is used, so a local object lives long enough. Its outcome is dropped,
// and the caller gets back only loggedOn.
void RunBackup(bool& loggedOn, bool forced)
{
    BackupRun run;
    run.run(loggedOn, forced);
}

} // namespace backup
