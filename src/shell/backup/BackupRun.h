#pragma once
// The backup run: reads the settings row, applies the schedule, writes a
// dated copy of every database of the program into the backup folder and,
// when mailing is asked for, packs the copies into a zip archive there.
// Mailing itself is not done: the run ends its mail step with " Not send".
//
// The copies are written under temporary names and given their own names
// only once every one of them is complete, so a failed run leaves no half
// copy behind. The program's connections stay open throughout.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class Connection;
class WorkStop;
namespace work {
class LongWork;
}

namespace backup {

struct BackupSettings;

enum class RunOutcome {
    Failed,        // a database statement or a file failed (reported)
    NoSettings,    // no settings row: nothing to do
    NotScheduled,  // the log-on/log-off setting does not call for this run
    FolderMissing, // the backup folder does not exist (reported)
    DoneToday,     // "first time of a day" and already run today
    NotToday,      // a weekly backup and today is not ticked
    Copied,        // the copies (and the archive, when asked for) were written
    Cancelled,     // Cancel was pressed while the copies were written: none is kept
};

class BackupRun {
public:
    // The day the run takes as today.
    QDate today = QDate::currentDate();
    // Long work: value of maximum, and what is being done.
    std::function<void(int value, int maximum, const QString& what)> progress;
    // When given, the copies and the archive are written on its thread while
    // its window shows what is copied and how far, and its Cancel button
    // stops them: what was begun is removed.
    work::LongWork* longWork = nullptr;

    // loggedOn: whether the user is logged on; set true when the run goes on
    // past the schedule gate. forced: a run asked for now ("&Email Data").
    // Without longWork: the whole run, here.
    RunOutcome run(bool& loggedOn, bool forced);
    // The run, its copies and archive on longWork's thread (when given):
    // returns once they are begun and tells `ended` the outcome when the run
    // has ended. The run is kept until then (its window keeps it).
    void run(bool& loggedOn, bool forced, std::function<void(RunOutcome)> ended);

    // The files the last run wrote: the copies, then the archive.
    const QStringList& written() const { return m_written; }

private:
    using Tell = std::function<void(int value, int maximum, const QString& what)>;
    // The work on longWork's thread, told to its window, or here; then
    // `then`, told false when it was cancelled. The work uses only what it
    // holds.
    void longPart(std::function<void(const Tell& tell, WorkStop* stop)> work, std::function<void(bool done)> then);
    void remind(Connection& main, const BackupSettings& s);
    void copyAll(const BackupSettings& s, Connection& main, std::function<void(bool copied)> then);
    void mailStep(Connection& main, bool forced, std::function<void()> then);
    void writeArchive(const QString& path, std::function<void(bool written)> then);
    void report(int value, int maximum, const QString& what);
    bool m_cancelled = false;

    QStringList m_copies;
    QStringList m_leftOut; // what the copies leave out, told after them
    QString m_dataFileName;
    QStringList m_written;
};

// The run as the rest of the program calls it.
void RunBackup(bool& loggedOn, bool forced);

// The date of the last mailed backup of the logged-in company's current year;
// false when that year's row is missing or cannot be read.
bool LastMailedBackup(Connection& main, QDate* date);

} // namespace backup
