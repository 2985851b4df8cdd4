/*
 * Passes batches of rows through two worker threads: hand queues them, makeTexts prepares their
 * texts and putRows gives them to the renderer. The queues are first in, first out with one thread
 * at each stage, so rows keep their order. One lock guards the queues, the spare batches and the
 * ending flags.
 */
#include "RenderThread.h"

#include "platform/grid/GridModel.h"

#include <utility>

namespace reports {

namespace {

// Batches waiting at each of the two threads: with the one being made, the
// two being worked on and those queued, seven batches of rows at most are
// held at once.
constexpr size_t kBatchesQueued = 2;

} // namespace

RenderThread::RenderThread(GridModel& model, std::function<bool()> stopped)
    : m_texts(model.cols()), m_renderer(model), m_stopped(std::move(stopped))
{
    // Started in the body, when every member the threads use has been built.
    m_textThread = std::thread([this] { makeTexts(); });
    m_putThread = std::thread([this] { putRows(); });
}

RenderThread::~RenderThread() { finish(); }

void RenderThread::follow(ReportTable& table, std::function<void(const ReportTable&)> told)
{
    table.stream([this, told = std::move(told)](ReportTable& t) {
        hand(t);
        if (told)
            told(t);
    });
}

void RenderThread::hand(ReportTable& table)
{
    PreparedBatch p;
    {
        std::unique_lock lock(m_lock);
        // A full queue holds the caller back, which bounds the memory used when reading outpaces
        // rendering.
        m_changed.wait(lock, [this] { return m_taken.size() < kBatchesQueued; });
        if (!m_spare.empty()) {
            p = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    // Runs outside the lock and passes in a finished batch's row storage for reuse.
    p.batch = table.take(std::move(p.batch.rows));
    {
        const std::lock_guard lock(m_lock);
        m_taken.push_back(std::move(p));
    }
    // The threads wait on one condition variable for different things, so waking just one could
    // wake the wrong one.
    m_changed.notify_all();
}

void RenderThread::makeTexts()
{
    for (;;) {
        PreparedBatch p;
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return !m_taken.empty() || m_ending; });
            // Reached with an empty queue only when ending, so batches already queued are still
            // worked off first.
            if (m_taken.empty()) {
                m_textsDone = true;
                lock.unlock();
                m_changed.notify_all();
                return;
            }
            p = std::move(m_taken.front());
            m_taken.pop_front();
        }
        m_changed.notify_all();
        if (!m_stopped || !m_stopped()) {
            m_texts.prepare(p);
        } else { // its rows go nowhere: no texts of another batch stay with it
            p.cols = -1;
            p.texts.clear();
        }
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return m_made.size() < kBatchesQueued; });
            m_made.push_back(std::move(p));
        }
        m_changed.notify_all();
    }
}

void RenderThread::putRows()
{
    for (;;) {
        PreparedBatch p;
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return !m_made.empty() || m_textsDone; });
            if (m_made.empty())
                return;
            p = std::move(m_made.front());
            m_made.pop_front();
        }
        m_changed.notify_all();
        // Batches of a stopped run are still taken off the queue; otherwise hand could wait
        // forever for room.
        if (!m_stopped || !m_stopped()) // the rows of a run stopped go nowhere
            m_renderer.put(p);
        const std::lock_guard lock(m_lock);
        // Keeps at most three spares; hand never waits for one, so no wake-up follows.
        if (m_spare.size() <= kBatchesQueued)
            m_spare.push_back(std::move(p));
    }
}

void RenderThread::finish()
{
    // A second call, such as the destructor's after an explicit finish, returns here.
    if (!m_textThread.joinable())
        return;
    {
        const std::lock_guard lock(m_lock);
        m_ending = true;
    }
    m_changed.notify_all();
    m_textThread.join();
    m_putThread.join();
}

// Read without the lock, so call it after finish has joined putRows.
QList<QStringList> RenderThread::longestTexts() const { return m_renderer.longestTexts(); }

} // namespace reports
