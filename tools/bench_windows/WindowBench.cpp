#include "WindowBench.h"

#include "core/work/LongWork.h"
#include "platform/Connection.h"
#include "platform/grid/GridFeed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sqlite3.h>

void armStallSamples(bool on);

namespace bench {

void waitForLists()
{
    while (GridFeed::readsUnderWay() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

LongestWait::~LongestWait() { ::armStallSamples(false); }

LongestWait::LongestWait()
{
    ::armStallSamples(true);
    m_gap.start();
    QObject::connect(&m_tick, &QTimer::timeout, [this] {
        m_longest = std::max(m_longest, m_gap.nsecsElapsed() / 1e6);
        m_gap.restart();
    });
    m_tick.start(10);
}

double LongestWait::ms() const { return std::max(m_longest, m_gap.nsecsElapsed() / 1e6); }

struct DiskWaits::Shared {
    std::atomic<bool> stop{false};
    QMutex lock;
    QHash<QString, int> seen; // looks that found the thread on the disk, by kernel function
    int looks = 0;
};

DiskWaits::DiskWaits() : m_shared(std::make_shared<Shared>())
{
    const pid_t tid = ::gettid();
    m_looker = std::thread([sh = m_shared, tid] {
        const QByteArray dir = "/proc/self/task/" + QByteArray::number(tid) + '/';
        const auto readAll = [](const QByteArray& path) {
            QFile f(QString::fromLatin1(path));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        while (!sh->stop.load()) {
            const QByteArray stat = readAll(dir + "stat");
            const qsizetype close = stat.lastIndexOf(')');
            if (close > 0 && close + 2 < stat.size() && stat.at(close + 2) == 'D') {
                QString where;
                // The first frame past the scheduler's and the waits' own.
                for (const QByteArray& frame : readAll(dir + "stack").split('\n')) {
                    const QByteArray name = frame.mid(frame.indexOf(']') + 2).split('+').value(0);
                    if (name.isEmpty() || name.contains("schedule") || name.startsWith("io_") || name.contains("wait")
                        || name.startsWith("__"))
                        continue;
                    where = QString::fromLatin1(name);
                    break;
                }
                if (where.isEmpty())
                    where = QString::fromLatin1(readAll(dir + "wchan"));
                const QMutexLocker hold(&sh->lock);
                ++sh->seen[where];
            }
            {
                const QMutexLocker hold(&sh->lock);
                ++sh->looks;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

DiskWaits::~DiskWaits()
{
    m_shared->stop = true;
    m_looker.join();
}

QString DiskWaits::summary() const
{
    const QMutexLocker hold(&m_shared->lock);
    int total = 0;
    QList<std::pair<int, QString>> by;
    for (auto i = m_shared->seen.cbegin(); i != m_shared->seen.cend(); ++i) {
        total += i.value();
        by.append({i.value(), i.key()});
    }
    if (total == 0)
        return {};
    std::sort(by.begin(), by.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList parts;
    for (qsizetype i = 0; i < by.size() && i < 3; ++i)
        parts << QStringLiteral("%1 %2").arg(by[i].second).arg(by[i].first * 5);
    return QStringLiteral("about %1 ms on the disk: %2").arg(total * 5).arg(parts.join(QStringLiteral(", ")));
}

DiskWriter::DiskWriter(const QString& file) : m_file(file)
{
    const QByteArray path = QFile::encodeName(file);
    const QByteArray block(1 << 20, 'w');
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only what a forked child of a program with threads may call.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            ::_exit(1);
        for (int round = 0;; ++round) {
            if (round % 64 == 0)
                ::lseek(fd, 0, SEEK_SET); // the file stays within 64 MB
            if (::write(fd, block.constData(), size_t(block.size())) < 0 || ::fdatasync(fd) != 0)
                ::_exit(1);
        }
    }
    m_pid = pid;
    if (pid < 0)
        std::fprintf(stderr, "the disk writer could not be started\n");
}

DiskWriter::~DiskWriter()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    QFile::remove(m_file);
}

bool dropFileCache()
{
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (!drop.open(QIODevice::WriteOnly) || drop.write("3\n") != 2) {
        std::fprintf(stderr, "the file cache cannot be emptied: %s\n", qPrintable(drop.errorString()));
        return false;
    }
    return true;
}

StatementRecorder::StatementRecorder(Connection& c) : m_c(c)
{
    const auto record = [this](const QString& sql, const QVariantList& values) { this->record(sql, values); };
    m_c.setStatementObserver(record);
    // A work's connections end with the work, their observers with them.
    // Only those on the window's own database: the statements are read
    // again there (a station's own file's window also reads its column
    // design from the year's database).
    const ConnectionParams own = m_c.params();
    work::LongWork::setConnectionObserver([record, own](Connection& opened) {
        if (opened.params().driver == own.driver && opened.params().database == own.database)
            opened.setStatementObserver(record);
    });
}

StatementRecorder::~StatementRecorder()
{
    work::LongWork::setConnectionObserver({});
    m_c.setStatementObserver({});
}

void StatementRecorder::record(const QString& sql, const QVariantList& values)
{
    const QMutexLocker lock(&m_lock);
    if (readsOnly(sql))
        m_statements << Statement{sql, values};
    else
        ++m_leftOut;
}

QList<Statement> StatementRecorder::statements() const
{
    const QMutexLocker lock(&m_lock);
    return m_statements;
}

int StatementRecorder::leftOut() const
{
    const QMutexLocker lock(&m_lock);
    return m_leftOut;
}

bool readsOnly(const QString& sql)
{
    // The first word, past blanks, comments and opening brackets.
    static const QRegularExpression lead(QStringLiteral("^(?:\\s+|--[^\\n]*\\n?|/\\*.*?\\*/|\\()*([A-Za-z]+)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // What a select may do besides reading: change rows (a WITH's parts),
    // lock rows or the table's queue (a station's turn to write, taken with
    // a SELECT), move a sequence, set the session.
    static const QRegularExpression acts(
        QStringLiteral("\\b(INSERT\\s+INTO|UPDATE\\s+\\w+\\s+SET|DELETE\\s+FROM|FOR\\s+(NO\\s+KEY\\s+)?UPDATE|"
                       "FOR\\s+(KEY\\s+)?SHARE)\\b|\\b(pg_advisory\\w*|nextval|setval|set_config)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    const QString first = lead.match(sql).captured(1).toUpper();
    const bool reading = first == QLatin1String("SELECT") || first == QLatin1String("WITH")
                         || first == QLatin1String("VALUES") || first == QLatin1String("TABLE");
    return reading && !acts.match(sql).hasMatch();
}

qint64 rawBytes(const QVariant& v)
{
    if (v.isNull())
        return 0;
    // Counted as UTF-8 without making the bytes: the bare reading's time
    // stays that of reading the texts.
    const QString s = v.toString();
    qint64 n = s.size();
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            n += c.unicode() >= 0x800 && !c.isSurrogate() ? 2 : 1;
    return n;
}

namespace {

// Every row of the statements, each field read; `field` is handed each
// value when given. A statement's count of fields is asked once, at its
// first row: the driver makes a field list anew each time it is asked.
bool readAll(Connection& c, const QList<Statement>& statements, qint64* rows,
             const std::function<void(const QVariant&)>& field)
{
    bool ok = true;
    qint64 n = 0;
    for (const Statement& s : statements) {
        int fields = -1;
        ok = ok && c.forEachRow(s.sql, s.values, [&](const QSqlQuery& q) {
            if (fields < 0)
                fields = q.record().count();
            ++n;
            for (int f = 0; f < fields; ++f) {
                const QVariant v = q.value(f);
                if (field)
                    field(v);
            }
            return true;
        });
    }
    *rows = n;
    return ok;
}

} // namespace

bool readBare(Connection& c, const QList<Statement>& statements, int times, BareReading* out)
{
    bool ok = true;
    double best = 1e300;
    for (int i = 0; i < times && ok; ++i) {
        QElapsedTimer t;
        t.start();
        ok = readAll(c, statements, &out->rows, {});
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    out->ms = best;
    return ok;
}

bool readByEngine(Connection& c, const QList<Statement>& statements, BareReading* out)
{
    out->ms = -1;
    if (c.engine() != Dialect::Engine::SQLite)
        return true;
    bool ok = true;
    qint64 n = 0;
    QElapsedTimer t;
    t.start();
    for (const Statement& s : statements) {
        ok = ok && c.forEachRowOfEngine(s.sql, s.values, [&](const QSqlQuery&, sqlite3_stmt* st) {
            if (!st)
                return false; // not stepped by the engine: no figure
            ++n;
            for (int f = 0, fields = sqlite3_column_count(st); f < fields; ++f) {
                switch (sqlite3_column_type(st, f)) {
                case SQLITE_INTEGER:
                    (void)sqlite3_column_int64(st, f);
                    break;
                case SQLITE_FLOAT:
                    (void)sqlite3_column_double(st, f);
                    break;
                case SQLITE_NULL:
                    break;
                default: // a text: its bytes as the engine holds them
                    (void)sqlite3_column_text(st, f);
                    (void)sqlite3_column_bytes(st, f);
                    break;
                }
            }
            return true;
        });
    }
    out->ms = t.nsecsElapsed() / 1e6;
    return ok && n == out->rows;
}

bool rawSize(Connection& c, const QList<Statement>& statements, BareReading* out)
{
    qint64 bytes = 0;
    const bool ok = readAll(c, statements, &out->rows, [&bytes](const QVariant& v) { bytes += rawBytes(v); });
    out->rawBytes = bytes;
    return ok;
}

double machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const double load = f.readAll().split(' ').value(0).toDouble(&ok);
    return ok ? load : -1;
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double timed(const std::function<bool()>& work, bool* ok)
{
    QElapsedTimer t;
    t.start();
    *ok = work();
    return t.nsecsElapsed() / 1e6;
}

namespace {

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

PeakMemory::PeakMemory()
{
    // Memory freed by earlier work goes back to the system first: otherwise
    // the work reuses it and the high-water mark never moves.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5"); // the high-water mark back to the resident size
    f.close();
    m_startMb = statusMb("VmRSS");
}

double PeakMemory::grownMb() const { return std::max(0.0, statusMb("VmHWM") - m_startMb); }

} // namespace bench
