// Every window the program registers opened as the menu opens it, and the
// statements its opening runs on the station's own connections (CnMain,
// CnYear, CnLocal): what the window's thread reads before the window
// answers. A line for each window whose opening ran such a statement, read
// lists while it answered or took over 100 ms: the open time, when those
// lists were in, and in the note the statements on the window's thread, the
// longest first (each timed from its start to the next one's, or to the end
// of the opening), so that a list read there shows with its cost. With
// --cold the system's file cache is emptied before each opening.
//
// With --open every window has its line, and each opening is watched for
// the longest wait of the window's thread (LongestWait): from before the
// window is made until its lists are in and a while after (300 ms; 2.5 s
// for a window that reads the weighbridge's indicator, so that a retry of
// its port falls inside), once alone and once with a disk writer beside it
// (DiskWriter: a child writing and syncing a file in a loop on the data's
// disk), each cold with --cold.
#include "WindowBench.h"

#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/Connection.h"
#include "platform/grid/GridFeed.h"
#include "weighbridge/serial/WeightPoller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>

namespace bench {

namespace {

// Windows that are no menu's (the login, the first-run setup, the main
// window itself) or that end the program as they open.
bool leftOut(const QString& name)
{
    static const QStringList out{QStringLiteral("frmLogin"), QStringLiteral("frmMain"), QStringLiteral("frmSetup"),
                                 QStringLiteral("frmSplash")};
    return out.contains(name, Qt::CaseInsensitive);
}

// The statements the station's connections run on the window's thread,
// each with the time it began.
class OwnStatements {
public:
    OwnStatements()
    {
        m_clock.start();
        for (Connection* c : {&CnMain(), &CnYear(), &CnLocal()}) {
            if (std::find(m_watched.begin(), m_watched.end(), c) != m_watched.end())
                continue;
            m_watched.push_back(c);
            c->setStatementObserver([this](const QString& sql, const QVariantList&) {
                m_began.push_back({m_clock.nsecsElapsed() / 1e6, sql.simplified()});
                if (!readsOnly(sql))
                    m_writes << sql.simplified().left(80);
            });
        }
    }
    ~OwnStatements()
    {
        for (Connection* c : m_watched)
            c->setStatementObserver({});
    }
    // The statements, the longest first, timed up to `endMs`.
    QStringList longestFirst(double endMs) const
    {
        std::vector<std::pair<double, QString>> timed;
        for (size_t i = 0; i < m_began.size(); ++i) {
            const double next = i + 1 < m_began.size() ? m_began[i + 1].first : endMs;
            timed.push_back({next - m_began[i].first, m_began[i].second});
        }
        std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList out;
        for (const auto& [ms, sql] : timed)
            out << QStringLiteral("%1 ms %2").arg(ms, 0, 'f', 1).arg(sql.left(110));
        return out;
    }
    int count() const { return int(m_began.size()); }
    // The statements that were not reads (a write, a lock taken, the
    // session's own).
    QStringList writes() const { return m_writes; }
    double sinceMs() const { return m_clock.nsecsElapsed() / 1e6; }

private:
    QElapsedTimer m_clock;
    std::vector<Connection*> m_watched;
    std::vector<std::pair<double, QString>> m_began;
    QStringList m_writes;
};

// The major page faults of the calling thread so far.
long majorFaults()
{
    QFile f(QStringLiteral("/proc/thread-self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    // The fields past the command's closing bracket; majflt is the 12th field.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 9 ? fields[9].toLong() : 0;
}

// The time the calling thread has waited for a processor so far (ms): a
// thread ready to run on a machine whose processors are all taken.
double processorWaitMs()
{
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toDouble() / 1e6;
}

// One opening of the window: made, shown, its lists waited for, then its
// events handled for a while more, as a clerk waits before typing.
struct Opening {
    bool made = false;
    double openMs = -1, listsMs = -1, waitMs = -1;
    int statements = 0;
    long faults = 0; // the window's thread's major page faults (a page read from the disk)
    QString disk;    // what the window's thread waited for on the disk (DiskWaits)
    double cpuWaitMs = 0; // the window's thread ready to run, waiting for a processor
    QStringList said, writes;
};

Opening openOnce(const QString& name, bool watchLonger)
{
    Opening o;
    const long faultsBefore = majorFaults();
    const double cpuWaitBefore = processorWaitMs();
    std::optional<DiskWaits> onDisk;
    onDisk.emplace();
    OwnStatements own;
    const LongestWait wait;
    QPointer<QWidget> w = WindowRegistry::create(name, nullptr);
    if (!w)
        return o;
    o.made = true;
    w->show();
    QApplication::processEvents();
    o.openMs = own.sinceMs();
    o.statements = own.count();
    o.said = own.longestFirst(o.openMs);
    if (GridFeed::readsUnderWay() > 0) {
        waitForLists();
        o.listsMs = own.sinceMs();
    }
    if (watchLonger) {
        // A window of the indicator a while longer: its port is tried
        // again every two seconds while it does not open.
        const double settle = w && w->findChild<WeightPoller*>() ? 2500 : 300;
        QElapsedTimer t;
        t.start();
        while (w && t.elapsed() < settle)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        o.waitMs = wait.ms();
    }
    o.writes = own.writes();
    o.faults = majorFaults() - faultsBefore;
    o.disk = onDisk->summary();
    o.cpuWaitMs = processorWaitMs() - cpuWaitBefore;
    onDisk.reset();
    delete w.data();
    QApplication::processEvents();
    return o;
}

bool everyWindow(const WindowContext& cx, QList<WindowResult>* out)
{
    for (const QString& name : WindowRegistry::names()) {
        if (leftOut(name) || (!cx.windows.isEmpty() && !cx.windows.contains(name, Qt::CaseInsensitive)))
            continue;
        if (cx.cold && !dropFileCache())
            return false;
        WindowResult r;
        r.window = name;
        const Opening alone = openOnce(name, cx.openOnly);
        if (!alone.made)
            continue;
        r.openMs = alone.openMs;
        r.listsMs = alone.listsMs;
        r.waitMs = alone.waitMs;
        long writerFaults = -1;
        QString writerDisk;
        double writerCpuWait = -1;
        if (cx.openOnly && !cx.writerFile.isEmpty()) {
            const DiskWriter writer(cx.writerFile);
            // The writer under way before the opening begins.
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (cx.cold && !dropFileCache())
                return false;
            const Opening beside = openOnce(name, true);
            r.waitWriterMs = beside.waitMs;
            writerFaults = beside.faults;
            writerDisk = beside.disk;
            writerCpuWait = beside.cpuWaitMs;
        }
        if (!cx.openOnly && alone.statements == 0 && r.openMs <= 100 && r.listsMs < 0)
            continue;
        r.note = QStringLiteral("%1 statements on its thread").arg(alone.statements);
        if (cx.openOnly)
            r.note += writerFaults >= 0 ? QStringLiteral(", %1/%2 pages read by its thread").arg(alone.faults).arg(writerFaults)
                                        : QStringLiteral(", %1 pages read by its thread").arg(alone.faults);
        r.note += writerCpuWait >= 0
                      ? QStringLiteral(", %1/%2 ms waiting for a processor").arg(alone.cpuWaitMs, 0, 'f', 0).arg(writerCpuWait, 0, 'f', 0)
                      : QStringLiteral(", %1 ms waiting for a processor").arg(alone.cpuWaitMs, 0, 'f', 0);
        if (!alone.disk.isEmpty())
            r.note += QStringLiteral(", alone ") + alone.disk;
        if (!writerDisk.isEmpty())
            r.note += QStringLiteral(", beside the writer ") + writerDisk;
        if (!alone.writes.isEmpty())
            r.note += QStringLiteral(", %1 not reads (%2)").arg(alone.writes.size()).arg(alone.writes.mid(0, 3).join(QStringLiteral("; ")));
        if (!alone.said.isEmpty())
            r.note += QStringLiteral(": ") + alone.said.mid(0, 4).join(QStringLiteral("; "));
        out->append(r);
    }
    return true;
}

} // namespace

QList<WindowCase> everyOpeningCases(const WindowContext&)
{
    return {{QStringLiteral("every window"), everyWindow}};
}

} // namespace bench
