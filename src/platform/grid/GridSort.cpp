#include "GridSort.h"

#include "Grid.h"

#include "platform/ProgramEnd.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {
// The window's thread copies texts for at most this long (ms) at a time,
// kStep rows after kStep, into parts of kPartRows rows.
constexpr qint64 kCopyMs = 8;
constexpr int kStep = 2048;
constexpr int kPartRows = 32 * kStep;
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
    // The texts, in parts of kPartRows rows: a year's column is never
    // moved whole to grow, and it is let go in a few pieces (by the order's
    // thread: giving back much memory in many pieces holds a thread for
    // long on a busy machine).
    std::deque<GridModel::PackedTexts> texts;
    // The order's thread: asked to stop, and what it found.
    std::atomic_bool stop{false};
    GridModel::RowOrder found;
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
    if (platform::programEnding()) {
        m_job.reset(); // no order is looked for once the program's end has begun: the rows stay
        return;
    }
    const GridModel* model = m_grid->gridModel();
    if (model->changes() != job->changes) {
        start(job->column, job->order, job->mode); // the rows changed under the copy
        return;
    }
    const int total = model->dataRows();
    QElapsedTimer spent;
    spent.start();
    while (job->rows < total && spent.elapsed() < kCopyMs) {
        const int to = std::min(job->rows + kStep, total);
        if (job->rows % kPartRows == 0)
            job->texts.emplace_back();
        model->copyColumn(job->column, job->rows, to, &job->texts.back());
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
        bool ordered = false;
        {
            std::vector<RowText> views;
            views.reserve(size_t(job->rows));
            for (const GridModel::PackedTexts& part : job->texts)
                for (size_t i = 0; i < part.count(); ++i)
                    views.push_back(part.at(i));
            ordered = GridModel::sortOrder(views, job->order, job->mode, &job->found, &job->stop);
        }
        job->texts.clear();
        if (!ordered)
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
    model->applyOrder(job->column, job->order, job->found);
    if (m_grid->currentIndex().isValid())
        m_grid->scrollTo(m_grid->currentIndex());
    emit sorted();
}
