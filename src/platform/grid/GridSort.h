#pragma once
// A grid's rows sorted by a column while its window answers. A year's list
// (three quarters of a million challans) takes a second or more to sort,
// which on the window's thread would hold the window for as long. Here the
// column's texts are copied out a part at a time between the window's
// events (a few milliseconds each), their order is found from the copy on a
// thread of its own, and the rows are put in that order on the window's
// thread in one step that moves them (no text is copied): the current
// record stays current and in view, and the sort orders as
// GridModel::sortBy does.
//
// A change of the rows meanwhile (GridModel::changes) starts the sort again
// over the rows as they are then; a sort asked meanwhile takes the place of
// the one under way; stop() (and the end of the GridSort) drops it at once,
// the rows staying in their order, and so does the program's end
// (platform/ProgramEnd.h) before the order's thread begins.
#include "GridModel.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <thread>

class Grid;

class GridSort : public QObject {
    Q_OBJECT

public:
    explicit GridSort(Grid* grid, QObject* parent = nullptr);
    ~GridSort() override;

    void start(int column, Qt::SortOrder order, GridModel::SortMode mode = GridModel::SortMode::Generic);
    void stop();
    // A sort is under way.
    bool running() const { return m_job != nullptr; }
    // Its column (-1: none).
    int column() const;

    // Tests: every sort, its order found, waits before it puts the rows in
    // that order until this is called again with false or the sort is
    // stopped.
    static void holdSorts(bool hold);

signals:
    // The rows are in the order asked.
    void sorted();

private:
    struct Job;
    // Copies the next part of the column's texts; the last part starts the
    // order's thread.
    void copyPart();
    void found(const std::shared_ptr<Job>& job);
    void joinThread();

    QPointer<Grid> m_grid;
    std::shared_ptr<Job> m_job;
    std::thread m_thread;
};
