#pragma once
// What the window benchmark's areas share. An area is one file that gives a
// list of cases; each case opens its windows on the logged-in year and fills
// in a result line: the open time, Detail for a month and for the year, the
// bare SQL of the same work, and the memory a year's Detail took beside the
// raw size of the fields read. The areas are listed in Areas.cpp.
#include <QDate>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <memory>
#include <thread>

class Connection;
class Grid;
namespace reports {
class ReportWindow;
}

namespace bench {

// The year the cases run on: CnYear of the login state, its period.
struct WindowContext {
    QString engine;
    QDate from, to;
    int olderRows = 1000000; // rows of the older table's year
    QString only;            // only the cases whose name holds it
    QString dump;            // where each report window's year is written as it shows it (empty: nowhere)
    bool cold = false;       // the system's file cache emptied before each window opens
    bool openOnly = false;   // the openings alone, no Detail
    QString writerFile;      // where the disk writer of the openings writes (beside the data)
    QStringList windows;     // every window's opening: only these (empty: all)
};

// A case's line; a value below 0 is left blank.
struct WindowResult {
    QString window;
    double openMs = -1;
    double listsMs = -1; // the lists read while the window answers, filled this long after its opening began
    // The longest wait of the window's thread during its opening (made,
    // shown, its lists read, and a while after), alone and with a disk
    // writer beside it (--open).
    double waitMs = -1, waitWriterMs = -1;
    double monthMs = -1, monthBareMs = -1;
    double monthPlainMs = -1; // the plain SQL of the month's figures, written apart from the window
    double yearMs = -1, yearBareMs = -1;
    double yearPlainMs = -1; // the same of the year's
    // The year's statements read bare by the engine's own calls, each field
    // looked at and no value made (SQLite; a server's driver has no other
    // way): the least any reader of those rows pays.
    double yearEngineMs = -1;
    // The processor time of every thread of the program during the year's
    // Detail and during its bare SQL (the best of each): the work done,
    // whatever the machine's load and however many threads did it.
    double yearCpuMs = -1, yearBareCpuMs = -1;
    double yearPeakMb = -1; // the process's memory grown during the year's Detail
    double gridMb = -1;     // what the year's rows hold in the window's grid
    double rawMb = -1;      // the raw size of the fields the year's bare SQL read
    double loadFrom = -1, loadTo = -1; // the machine's load as the case began and as it ended
    QString note;
};

// The machine's load over the last minute (/proc/loadavg); -1 unknown.
double machineLoad();

struct WindowCase {
    QString name;
    // Measures and appends its lines; false when a window failed.
    std::function<bool(const WindowContext&, QList<WindowResult>* out)> run;
};

struct WindowArea {
    QString name;
    std::function<QList<WindowCase>(const WindowContext&)> cases;
};

// Every area, in the order printed.
QList<WindowArea> windowAreas();

// The year made whole before any window is measured (YearInputs.cpp): the
// older tables' year, the inward passes in the older pass table, the
// challans in the local file. False (said on stderr) when it cannot be.
bool prepareYear(const WindowContext& cx);
// What a clerk gives the window before its Detail reads the year (the
// parties of a statement ticked); nothing for most windows.
void giveInputs(const QString& window, reports::ReportWindow& w);

// The statements a piece of work reads with on a connection, recorded as
// it runs, and those of the connections a long work opens meanwhile (a
// report's Detail reads on one of its own). Only its reading statements:
// what it writes (the first Detail of a report on a year writes the
// report's column design) is counted and left out, so that a bare side read
// again from them reads what the window read and writes nothing.
struct Statement {
    QString sql;
    QVariantList values;
};
class StatementRecorder {
public:
    explicit StatementRecorder(Connection& c);
    ~StatementRecorder();
    QList<Statement> statements() const;
    // The statements run that were not reads (writes, the session's own).
    int leftOut() const;

private:
    void record(const QString& sql, const QVariantList& values);

    Connection& m_c;
    mutable QMutex m_lock;
    QList<Statement> m_statements;
    int m_leftOut = 0;
};
// A statement that only reads rows: a SELECT (or a WITH, VALUES or TABLE)
// that changes, locks and sets nothing; never a write, a lock taken (a
// station's turn to write) or a statement of the session.
bool readsOnly(const QString& sql);

// The bytes a field read holds as text (UTF-8; nothing for a null).
qint64 rawBytes(const QVariant& v);

// The statements run alone, stepped through and every field read as a
// reader takes it (the count of a statement's fields asked once, nothing
// made of the values): the time in milliseconds (best of `times`) and the
// rows. The raw size of the texts read is counted apart, untimed
// (rawSize): counting them in the timed read added the same cost to both
// sides of a ratio.
struct BareReading {
    double ms = 0;
    qint64 rawBytes = 0;
    qint64 rows = 0;
};
bool readBare(Connection& c, const QList<Statement>& statements, int times, BareReading* out);
// The same stepped through by the engine's own calls where it has them
// (SQLite: each field's type and its number, or its text's bytes, no value
// made); on an engine without them nothing is read and out->ms is -1.
// False when the read fails or reads other than out->rows rows (the bare
// read's).
bool readByEngine(Connection& c, const QList<Statement>& statements, BareReading* out);
// The statements read once more, the raw size of every field counted:
// out->rawBytes and out->rows (its time is not kept).
bool rawSize(Connection& c, const QList<Statement>& statements, BareReading* out);

// What a window's plain SQL is given: the year, the period, and what the
// window was given before its Detail (each filter box's chosen key, its
// text where the box keeps no keys).
struct PlainInputs {
    QString yearCode;
    QDate from, to;
    QHash<QString, QVariant> chosen;
};

// A figure of the window's totals against the plain SQL that gives it: the
// grid's cell in the last row holding a cell that `row` matches whole (a
// pattern: "Total", "Total[0-9]+"; empty: the grid's last row) and in the
// column headed `column` (its lines joined by blanks, the first such
// column; "#n" the n-th, "#-1" the last), against the sum of `fields` of
// plain statement `statement` over its rows (those whose field `groupField`
// reads `group`, where one is named), divided by `per` (kilograms read,
// tons shown); no fields: the count of those rows. Where those rows are
// none, a grid without the cell agrees (a period with nothing to total).
struct TotalCheck {
    QString row;
    QString column;
    int statement = 0;
    QList<int> fields;
    int groupField = -1;
    QString group = {};
    int per = 1;
};

// The plain SQL of a window's figures over the period (PlainSql.cpp),
// written apart from the window and sharing none of its costs: the rows or
// groups it shows, read once as one would write them by hand for the
// figures (a window that sums its rows itself gets no second pass of
// grouped sums), the masters' names read once beside a list of rows or
// joined to the groups of a grouped read, never to each row; a number
// read from a text as a plain cast of these rows' numbers, never through
// the program's own helpers (Dialect); no order the figures do not need
// (a window that puts its rows in an order of its own does so at its own
// cost); and the window's totals it gives. A plan the window's own
// statements get wrong, or a statement run once a row, shows against it.
struct PlainSql {
    QList<Statement> statements;
    QList<TotalCheck> checks = {};
};
PlainSql plainSql(const QString& window, Connection& c, const PlainInputs& in);

// The grid's texts, a line a row, its cells between tabs, the caption rows
// first: a window's year written to compare one build's with another's.
bool writeGridText(const Grid& grid, const QString& path);

// The window's totals its grid shows against those of the plain SQL: true
// when every one agrees; *said tells what was compared, or what differs.
bool checkTotals(Connection& c, const PlainSql& plain, const Grid& grid, QString* said);

// The time of one run of the work in milliseconds; *ok false when it failed.
double timed(const std::function<bool()>& work, bool* ok);
// The processor time of every thread of the program so far (ms).
double cpuMs();

// Waits, the events handled, until no list is being read while its window
// answers (GridFeed), as a clerk waits to see the lists filled.
void waitForLists();
// The longest the window's thread did not turn to its events while it ran:
// the largest gap between the ticks of a 10 ms timer (a window made in one
// call counts whole: the gap from the tick before it to the tick after).
class LongestWait {
public:
    LongestWait();
    ~LongestWait();
    double ms() const;

private:
    QTimer m_tick;
    QElapsedTimer m_gap;
    double m_longest = 0;
};

// What the calling thread is blocked in while one of these lives: another
// thread looks at it every 5 ms and counts the looks that find it waiting
// on the disk (the state "D"), by the first kernel function of its stack
// past the scheduler's (a page read for a fault, a file's read, a sync...),
// so that an opening's wait is told by its cause. Reading a thread's kernel
// stack needs root; without it the wait channel alone is counted.
class DiskWaits {
public:
    DiskWaits();
    ~DiskWaits();
    // "N ms on the disk: function N, ..." (the three most seen), or empty.
    QString summary() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::thread m_looker;
};

// A program of its own beside the bench writing a file and syncing it to
// the disk in a loop (a megabyte, fdatasync, again), as another program's
// writes take the disk from a station; started by a plain fork, stopped
// (killed) with the object. The file is removed at the end.
class DiskWriter {
public:
    explicit DiskWriter(const QString& file);
    ~DiskWriter();
    bool running() const { return m_pid > 0; }

private:
    QString m_file;
    int m_pid = -1;
};

// Empties the system's file cache (written files synced first), so that
// the next read comes from the disk; false (said on stderr) when this
// process may not (it needs root).
bool dropFileCache();

// The process's memory high-water mark is set back to what it holds now
// (the memory freed before handed back to the system first); grownMb()
// tells how far above that it rose since.
class PeakMemory {
public:
    PeakMemory();
    double grownMb() const;

private:
    double m_startMb = 0;
};

} // namespace bench
