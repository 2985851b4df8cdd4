#include "RenderThread.h"

#include <utility>

namespace reports {

namespace {

// Batches waiting for the grid: with the one being put and the one being
// made, four batches of rows at most are held at once.
constexpr size_t kBatchesQueued = 2;

} // namespace

RenderThread::RenderThread(GridModel& model, std::function<bool()> stopped)
    : m_renderer(model), m_stopped(std::move(stopped))
{
    m_thread = std::thread([this] { run(); });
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
    std::vector<ReportRow> room;
    {
        std::unique_lock lock(m_lock);
        m_room.wait(lock, [this] { return m_queue.size() < kBatchesQueued; });
        if (!m_spare.empty()) {
            room = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    RowBatch batch = table.take(std::move(room));
    {
        const std::lock_guard lock(m_lock);
        m_queue.push_back(std::move(batch));
    }
    m_queued.notify_one();
}

void RenderThread::run()
{
    for (;;) {
        RowBatch batch;
        {
            std::unique_lock lock(m_lock);
            m_queued.wait(lock, [this] { return !m_queue.empty() || m_ending; });
            if (m_queue.empty())
                return;
            batch = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_room.notify_one();
        if (!m_stopped || !m_stopped()) // the rows of a run stopped go nowhere
            m_renderer.put(batch);
        const std::lock_guard lock(m_lock);
        if (m_spare.size() <= kBatchesQueued)
            m_spare.push_back(std::move(batch.rows));
    }
}

void RenderThread::finish()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_lock);
        m_ending = true;
    }
    m_queued.notify_one();
    m_thread.join();
}

QList<QStringList> RenderThread::longestTexts() const { return m_renderer.longestTexts(); }

} // namespace reports
