#include "GridSort.h"

#include "Grid.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {
// The window's thread copies texts for at most this long (ms) at a time.
constexpr qint64 kCopyMs = 8;
// The tests' hold of the sorts (holdSorts).
std::mutex g_sortHoldLock;
std::condition_variable g_sortHoldWake;
bool g_sortsHeld = false;
} // namespace

struct GridSort::Job {
    int column = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    GridModel::SortMode mode = GridModel::SortMode::Generic;
    quint64 changes = 0; // the model's count of changes when the copy began
    int rows = 0;        // the data rows copied
    GridModel::PackedTexts texts;
    // The order's thread: asked to stop, and what it found.
    std::atomic_bool stop{false};
    std::vector<int> order_;
    bool anyNumber = false;
};

GridSort::GridSort(Grid* grid, QObject* parent) : QObject(parent), m_grid(grid) {}

GridSort::~GridSort() { stop(); }

int GridSort::column() const { return m_job ? m_job->column : -1; }

void GridSort::start(int column, Qt::SortOrder order, GridModel::SortMode mode)
{
    stop();
    if (!m_grid)
        return;
    GridModel* model = m_grid->gridModel();
    auto job = std::make_shared<Job>();
    job->column = column;
    job->order = order;
    job->mode = mode;
    job->changes = model->changes();
    m_job = job;
    copyPart();
}

void GridSort::holdSorts(bool hold)
{
    {
        std::lock_guard<std::mutex> held(g_sortHoldLock);
        g_sortsHeld = hold;
    }
    g_sortHoldWake.notify_all();
}

void GridSort::stop()
{
    if (m_job) {
        {
            std::lock_guard<std::mutex> held(g_sortHoldLock); // a sort held by a test wakes too
            m_job->stop = true;
        }
        g_sortHoldWake.notify_all();
    }
    joinThread();
    m_job.reset();
}

void GridSort::joinThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void GridSort::copyPart()
{
    const std::shared_ptr<Job> job = m_job;
    if (!job || !m_grid)
        return;
    const GridModel* model = m_grid->gridModel();
    if (model->changes() != job->changes) {
        start(job->column, job->order, job->mode); // the rows changed under the copy
        return;
    }
    const int total = model->dataRows();
    QElapsedTimer spent;
    spent.start();
    constexpr int kStep = 2048;
    while (job->rows < total && spent.elapsed() < kCopyMs) {
        const int to = std::min(job->rows + kStep, total);
        model->copyColumn(job->column, job->rows, to, &job->texts);
        job->rows = to;
    }
    if (job->rows < total) {
        QTimer::singleShot(0, this, [this, job] {
            if (job == m_job)
                copyPart();
        });
        return;
    }
    m_thread = std::thread([this, job] {
        std::vector<RowText> views(job->texts.count());
        for (size_t i = 0; i < views.size(); ++i)
            views[i] = job->texts.at(i);
        if (!GridModel::sortOrder(views, job->order, job->mode, &job->order_, &job->anyNumber, &job->stop))
            return;
        {
            std::unique_lock<std::mutex> held(g_sortHoldLock);
            g_sortHoldWake.wait(held, [&] { return !g_sortsHeld || job->stop.load(); });
        }
        if (!job->stop)
            QMetaObject::invokeMethod(this, [this, job] { found(job); }, Qt::QueuedConnection);
    });
}

void GridSort::found(const std::shared_ptr<Job>& job)
{
    if (job != m_job)
        return;
    joinThread();
    if (!m_grid) {
        m_job.reset();
        return;
    }
    GridModel* model = m_grid->gridModel();
    if (model->changes() != job->changes || model->dataRows() != job->rows) {
        start(job->column, job->order, job->mode);
        return;
    }
    m_job.reset();
    model->applyOrder(job->column, job->order, job->order_, job->anyNumber);
    if (m_grid->currentIndex().isValid())
        m_grid->scrollTo(m_grid->currentIndex());
    emit sorted();
}
