#include "GridFeed.h"

#include "GridModel.h"

#include "platform/ProgramEnd.h"
#include "platform/WorkStop.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace {
QAtomicInt g_reads;
QAtomicInt g_underWay; // started, neither ended nor stopped
// Batches that may wait for the window's thread before the read waits.
constexpr size_t kWaiting = 8;
// Batches the window's thread takes in at once.
constexpr size_t kTaken = 2;
// The rows read reach the grid at most this often (ms) after its first
// screen: every time rows are added its view lays out and paints again.
constexpr int kPaceMs = 150;
// The tests' hold of the reads (holdReadsAfter).
std::mutex g_holdLock;
std::condition_variable g_holdWake;
qint64 g_holdAt = 0;
// The tests' and tools' watch of the reads' connections.
std::mutex g_observerLock;
std::function<void(Connection&)> g_connectionObserver;
} // namespace

// Rows on their way to the window's thread, row after row, with the
// longest texts of each column of every row read until then (the read
// finds them as it goes, so that sizing the columns reads no row on the
// window's thread).
struct GridFeed::Batch {
    GridModel::PackedTexts texts;
    QList<QStringList> longest;
    // Each row's data, where a shape gives rows data (kNoData: none), and
    // its tick, where the shape has a tick column.
    std::vector<qint64> data;
    std::vector<Qt::CheckState> ticks;
    static constexpr qint64 kNoData = std::numeric_limits<qint64>::min();
};

namespace {
// Per column the longest texts read so far, longest first (the first of
// equally long ones), as many as the grid sizes a column by.
class LongestSoFar {
public:
    void see(int c, const QString& t)
    {
        if (size_t(c) >= m_columns.size())
            m_columns.resize(size_t(c) + 1);
        std::vector<QString>& best = m_columns[size_t(c)];
        if (best.size() == kKept && t.size() <= best.back().size())
            return;
        const auto at = std::find_if(best.begin(), best.end(), [&t](const QString& x) { return t.size() > x.size(); });
        best.insert(at, t);
        if (best.size() > kKept)
            best.pop_back();
    }
    QList<QStringList> texts() const
    {
        QList<QStringList> out;
        for (const std::vector<QString>& best : m_columns)
            out << QStringList(best.begin(), best.end());
        return out;
    }

private:
    static constexpr size_t kKept = 5;
    std::vector<std::vector<QString>> m_columns;
};
} // namespace

// What the read and the window's thread share, under the lock.
struct GridFeed::Shared {
    // Set before the read starts.
    ConnectionParams params;
    QString sql;
    QVariantList values;
    int first = 200;
    int rows = 5000;
    int key = -1; // a column no two rows share a text of
    RowShape shape;
    Reading reading; // a read of its own in place of the query
    bool shaped = false; // the rows are made as the window shows them (a shape's row, or the reading)

    std::mutex lock;
    std::condition_variable room; // the read waits here while batches wait
    std::atomic_bool stop{false};
    // The read's connection, reached from its first byte: stop() asks it
    // (a connection being made ends, a statement is cancelled on the
    // server, rows streaming are cut short), the program's end cuts it.
    WorkStop connection;
    bool hasHeadings = false;
    QStringList headings;
    std::deque<Batch> batches;
    std::vector<Batch> spare; // taken batches, their memory kept for the next ones
    bool posted = false;      // a take is on its way to the window's thread
    bool ended = false;
    bool ok = true;
    QString errorCode, errorText;
};

namespace {
// The threads of reads that were stopped or have ended, not yet waited for:
// a stopped read ends once its statement does (the server cancels it, or the
// connection's watch cuts a silent server), which the window's thread does
// not wait for. They are let go as they end, and when the program ends the
// reads still running are cut and waited for (briefly) before it goes on.
struct Retired {
    QThread* thread;
    std::function<void()> cut; // cuts the read's connection, if it has one
};
std::mutex g_retiredLock;
std::vector<Retired> g_retired;
bool g_atExit = false; // under g_retiredLock
// How long the program's end waits for a cut read (it ends at once).
constexpr int kEndWaitMs = 3000;

// Lets go of the retired reads that have ended.
void letGoEnded()
{
    std::vector<QThread*> ended;
    {
        std::lock_guard<std::mutex> hold(g_retiredLock);
        for (auto it = g_retired.begin(); it != g_retired.end();) {
            if (it->thread->isFinished()) {
                ended.push_back(it->thread);
                it = g_retired.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (QThread* t : ended) {
        t->wait();
        delete t;
    }
}

// The program ends: the reads still running are cut (their rows are no longer
// wanted) and waited for, so that none is left inside the driver while the
// program's libraries are let go.
void endRetired()
{
    std::vector<Retired> left;
    {
        std::lock_guard<std::mutex> hold(g_retiredLock);
        left.swap(g_retired);
        g_atExit = false;
    }
    for (const Retired& r : left)
        r.cut();
    for (const Retired& r : left)
        if (r.thread->wait(QDeadlineTimer(kEndWaitMs)))
            delete r.thread;
}

void retire(QThread* thread, std::function<void()> cut)
{
    {
        std::lock_guard<std::mutex> hold(g_retiredLock);
        g_retired.push_back({thread, std::move(cut)});
        if (!g_atExit) {
            g_atExit = true;
            qAddPostRoutine(endRetired);
        }
    }
    letGoEnded();
}
} // namespace

GridFeed::GridFeed(GridModel* model, QObject* parent) : QObject(parent), m_model(model) {}

GridFeed::~GridFeed() { stop(); }

int GridFeed::readsRunning() { return g_reads.loadRelaxed(); }

int GridFeed::readsUnderWay() { return g_underWay.loadRelaxed(); }

void GridFeed::setConnectionObserver(std::function<void(Connection& c)> observer)
{
    std::lock_guard<std::mutex> hold(g_observerLock);
    g_connectionObserver = std::move(observer);
}

bool GridFeed::readsHeld()
{
    std::lock_guard<std::mutex> hold(g_holdLock);
    return g_holdAt > 0;
}

void GridFeed::holdReadsAfter(qint64 rows)
{
    {
        std::lock_guard<std::mutex> hold(g_holdLock);
        g_holdAt = std::max<qint64>(rows, 0);
    }
    g_holdWake.notify_all();
}

void GridFeed::setBatchRows(int rows, int firstRows)
{
    m_batch = std::max(rows, 1);
    m_first = std::clamp(firstRows, 1, m_batch);
}

void GridFeed::start(const ConnectionParams& params, const QString& sql, const QVariantList& values)
{
    begin(params, sql, values, {});
}

void GridFeed::start(const ConnectionParams& params, Reading reading)
{
    begin(params, {}, {}, std::move(reading));
}

void GridFeed::begin(const ConnectionParams& params, const QString& sql, const QVariantList& values, Reading reading)
{
    stop();
    if (platform::programEnding())
        return; // no read begins: the rows stay as they are, nothing is told
    const bool shaped = m_shape.row || reading;
    m_errorCode.clear();
    m_errorText.clear();
    m_headings = false;
    m_longest.clear();
    m_lastRows.invalidate();
    // A shape's headings stand from the start (a grid that has them already
    // keeps its columns as they are set: only its rows go); the query's
    // names come with its first row.
    if (shaped && m_model->fixedRows() == 1 && m_model->rowTexts(0) == m_shape.headings)
        m_model->clearData();
    else
        m_model->startRows(shaped ? m_shape.headings : QStringList());
    m_shared = std::make_shared<Shared>();
    m_shared->params = params;
    m_shared->sql = sql;
    m_shared->values = values;
    m_shared->first = m_first;
    m_shared->rows = m_batch;
    m_shared->key = m_key;
    m_shared->shape = m_shape;
    m_shared->reading = std::move(reading);
    m_shared->shaped = shaped;
    m_running = true;
    g_underWay.ref();
    g_reads.ref();
    m_thread = QThread::create([shared = m_shared, feed = this] {
        read(shared, feed);
        g_reads.deref();
    });
    m_thread->start();
}

std::function<void()> GridFeed::cutOf(const std::shared_ptr<Shared>& shared)
{
    return [shared] { shared->connection.cut(); };
}

void GridFeed::stop()
{
    if (!m_thread)
        return;
    {
        std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->stop = true;
    }
    m_shared->room.notify_all();
    {
        std::lock_guard<std::mutex> hold(g_holdLock); // a read held by a test wakes too
    }
    g_holdWake.notify_all();
    // The server stops sending at once (the read would otherwise take in the
    // rest of its rows before its connection could close): a connection
    // still being made ends, a statement running is cancelled (the request
    // goes out from a thread of its own), rows streaming are cut short by
    // the read. The read ends on its own: nothing here waits for the
    // server, which may not answer at all.
    if (m_shared->connection.ask())
        m_shared->connection.cancelOnServer();
    retire(m_thread, cutOf(m_shared));
    m_thread = nullptr;
    if (std::exchange(m_running, false))
        g_underWay.deref();
}

void GridFeed::read(const std::shared_ptr<Shared>& sh, QObject* feed)
{
    // Tells the window's thread there is something to take, once until it
    // has taken it.
    // (`now`: the read waits for room, so the window's thread takes what
    // waits at once, whatever its pace.)
    const auto post = [&](std::unique_lock<std::mutex>&, bool now = false) {
        // Stopped, the feed may be gone: nothing is told it any more.
        if ((sh->posted && !now) || sh->stop)
            return;
        sh->posted = true;
        QMetaObject::invokeMethod(
            feed, [feed, sh] { static_cast<GridFeed*>(feed)->take(sh); }, Qt::QueuedConnection);
    };
    qint64 handed = 0; // rows handed over
    const auto hand = [&](Batch&& batch, int cols) {
        {
            std::unique_lock<std::mutex> hold(sh->lock);
            if (sh->batches.size() >= kWaiting)
                post(hold, true);
            sh->room.wait(hold, [&] { return sh->stop || sh->batches.size() < kWaiting; });
            if (sh->stop)
                return false;
            handed += qint64(batch.texts.count()) / std::max(cols, 1);
            sh->batches.push_back(std::move(batch));
            post(hold);
        }
        std::unique_lock<std::mutex> held(g_holdLock);
        g_holdWake.wait(held, [&] { return sh->stop || g_holdAt <= 0 || handed < g_holdAt; });
        return !sh->stop;
    };
    const auto headings = [&](const QSqlRecord& fields) {
        std::unique_lock<std::mutex> hold(sh->lock);
        if (sh->hasHeadings)
            return;
        if (sh->shaped)
            sh->headings = sh->shape.headings;
        else
            for (int c = 0; c < fields.count(); ++c)
                sh->headings << fields.fieldName(c);
        sh->hasHeadings = true;
        post(hold);
    };

    Connection cn;
    // (A statement running on SQLite is interrupted at a stop as well.)
    cn.setWorkStop(&sh->connection);
    bool ok = cn.open(sh->params);
    if (ok) {
        std::function<void(Connection&)> observer;
        {
            std::lock_guard<std::mutex> hold(g_observerLock);
            observer = g_connectionObserver;
        }
        if (observer)
            observer(cn);
        QSqlRecord fields;
        int cols = -1;
        size_t perBatch = size_t(sh->first);
        Batch batch;
        LongestSoFar longest;
        ShapedRow shaped;
        // A row as the window shows it into the batch.
        const auto putShaped = [&](const ShapedRow& r) {
            for (int c = 0; c < cols; ++c) {
                const QString t = r.texts.value(c);
                batch.texts.add(t);
                longest.see(c, t);
            }
            batch.data.push_back(r.rowData.value_or(Batch::kNoData));
            if (sh->shape.ticks)
                batch.ticks.push_back(r.ticked ? Qt::Checked : Qt::Unchecked);
        };
        // A full batch handed over.
        const auto handFull = [&] {
            if (batch.texts.count() >= perBatch * size_t(cols)) {
                batch.longest = longest.texts();
                if (!hand(std::move(batch), cols))
                    return false;
                batch = Batch();
                perBatch = size_t(sh->rows);
                // A batch the window has taken serves again: a year's read
                // asks the system for no more memory after its first batches.
                std::lock_guard<std::mutex> hold(sh->lock);
                if (!sh->spare.empty()) {
                    batch = std::move(sh->spare.back());
                    sh->spare.pop_back();
                }
            }
            return !sh->stop.load();
        };
        // Each row's texts into the batch.
        const auto row = [&](const QSqlQuery& q) {
            if (cols < 0) {
                cols = sh->shaped ? int(sh->shape.headings.size()) : fields.count();
                headings(fields);
            }
            if (sh->shape.row) {
                shaped.texts.clear();
                shaped.rowData.reset();
                shaped.ticked = false;
                sh->shape.row(q, shaped);
                putShaped(shaped);
            } else {
                for (int c = 0; c < cols; ++c) {
                    const QString t = GridModel::cellText(q.value(c));
                    batch.texts.add(t);
                    longest.see(c, t);
                }
            }
            return handFull();
        };
        if (sh->reading) {
            cols = int(sh->shape.headings.size());
            headings(fields);
            // On a server in one view of the data, as the cursor's read below.
            const bool pg = cn.dialect().isPg();
            ok = !pg || (cn.BeginTrans() && cn.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")));
            ok = ok && sh->reading(cn, [&](const ShapedRow& r) {
                if (sh->stop)
                    return false;
                putShaped(r);
                return handFull();
            });
            if (pg)
                cn.RollbackTrans(); // it only read
        } else if (cn.dialect().isPg()) {
            // A cursor: the server plans it for its first rows, which come
            // soon. The server's compiling of a year's query before its
            // first row (its JIT, a few hundred milliseconds) is not won
            // back by such a read: this connection does without it (a server
            // that has no such setting refuses it, and the read goes on).
            cn.exec(QStringLiteral("SET jit = off"));
            // One view of the data for every statement below.
            ok = cn.BeginTrans() && cn.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"))
                 && cn.openCursor(QStringLiteral("qo_rows"), sh->sql, sh->values);
            // Each batch is received whole (a batch at most is held).
            qint64 wanted = 0, got = 0;
            QHash<QString, int> firstKeys; // the keys of the first screen's rows
            while (ok && got == wanted && !sh->stop) {
                wanted = qint64(perBatch);
                got = 0;
                QSqlQuery q = cn.query(QStringLiteral("FETCH FORWARD %1 FROM qo_rows").arg(wanted), {}, &ok);
                fields = q.record();
                const bool firstScreen = handed == 0 && sh->key >= 0 && sh->key < fields.count();
                while (ok && q.next()) {
                    if (firstScreen)
                        ++firstKeys[GridModel::cellText(q.value(sh->key))];
                    if (!row(q))
                        break;
                    ++got;
                }
                if (firstScreen)
                    break;
            }
            if (ok && got == wanted && !firstKeys.isEmpty() && !sh->stop) {
                // The rest as the query itself, which the server plans for
                // all its rows (in parallel where it can) and sends as they
                // come, in the same view of the data: the rows of the first
                // screen, known by their keys, are passed over.
                ok = cn.exec(QStringLiteral("CLOSE qo_rows"))
                     && cn.forEachRow(
                         sh->sql, sh->values,
                         [&](const QSqlQuery& q) {
                             if (!firstKeys.isEmpty()) {
                                 const auto k = firstKeys.find(GridModel::cellText(q.value(sh->key)));
                                 if (k != firstKeys.end()) {
                                     if (--*k == 0)
                                         firstKeys.erase(k);
                                     return !sh->stop.load();
                                 }
                             }
                             return row(q);
                         },
                         &fields);
            }
            cn.RollbackTrans(); // it only read
        } else {
            ok = cn.forEachRow(sh->sql, sh->values, row, &fields);
        }
        if (ok && cols < 0)
            headings(fields); // no row
        if (ok && batch.texts.count() > 0 && !sh->stop) {
            batch.longest = longest.texts();
            ok = hand(std::move(batch), cols);
        }
    }
    const QString errorCode = ok ? QString() : cn.errorCode();
    const QString errorText = ok ? QString() : cn.errorText();
    cn.close(); // closed before the end is told: the window's thread waits for nothing of it
    std::unique_lock<std::mutex> hold(sh->lock);
    sh->ended = true;
    sh->ok = ok;
    sh->errorCode = errorCode;
    sh->errorText = errorText;
    post(hold);
}

void GridFeed::take(const std::shared_ptr<Shared>& sh)
{
    if (sh != m_shared || !m_running)
        return;
    // After the first screen, rows come at most every kPaceMs: the rest
    // waits (and gathers) until then, unless the read waits for room.
    const qint64 since = m_lastRows.isValid() ? m_lastRows.elapsed() : kPaceMs;
    bool full = false;
    {
        std::lock_guard<std::mutex> hold(sh->lock);
        full = sh->batches.size() >= kWaiting || sh->ended;
    }
    if (since < kPaceMs && !full) {
        if (!m_paced) {
            m_paced = true;
            QTimer::singleShot(int(kPaceMs - since), this, [this, sh] {
                m_paced = false;
                take(sh);
            });
        }
        return;
    }
    std::deque<Batch> batches;
    QStringList headings;
    bool newHeadings = false, done = false, again = false;
    {
        std::lock_guard<std::mutex> hold(sh->lock);
        // At most kTaken batches at a time, the window answering between.
        for (size_t i = 0; i < kTaken && !sh->batches.empty(); ++i) {
            batches.push_back(std::move(sh->batches.front()));
            sh->batches.pop_front();
        }
        again = !sh->batches.empty();
        sh->posted = again;
        done = sh->ended && !again;
        if (sh->hasHeadings && !m_headings) {
            m_headings = newHeadings = true;
            headings = sh->headings;
        }
    }
    sh->room.notify_all();
    if (again)
        QMetaObject::invokeMethod(
            this, [this, sh] { take(sh); }, Qt::QueuedConnection);
    // A handler of the signals may stop the read, or start another.
    const auto goesOn = [&] { return sh == m_shared && m_running; };
    if (newHeadings) {
        if (!sh->shaped) // a shape's stand since the start
            m_model->startRows(headings);
        emit headingsShown();
    }
    if (!batches.empty() && goesOn()) {
        std::vector<const GridModel::PackedTexts*> parts;
        for (const Batch& b : batches)
            parts.push_back(&b.texts);
        const int first = m_model->rows();
        m_model->appendRows(parts);
        int r = first;
        for (const Batch& b : batches) {
            m_model->setCheckStates(0, r, b.ticks);
            for (const qint64 data : b.data)
                m_model->setRowData(r++, data);
        }
        m_longest = std::move(batches.back().longest);
        m_lastRows.start();
        {
            // Their memory serves the read again.
            std::lock_guard<std::mutex> hold(sh->lock);
            for (Batch& b : batches) {
                b.texts.clear();
                b.longest.clear();
                b.data.clear();
                b.ticks.clear();
                if (sh->spare.size() < kWaiting)
                    sh->spare.push_back(std::move(b));
            }
        }
        if (m_model->rows() > first)
            emit rowsAdded(first, m_model->rows() - 1);
    }
    if (!done || !goesOn())
        return;
    m_running = false;
    g_underWay.deref();
    retire(m_thread, cutOf(sh)); // its connection closed already: the thread ends now
    m_thread = nullptr;
    if (!sh->ok) {
        m_errorCode = sh->errorCode;
        m_errorText = sh->errorText;
    }
    emit ended(sh->ok);
}
