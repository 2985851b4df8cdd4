#pragma once
// A report's rows put into a grid's model on a thread of their own while the
// builder makes the next (a Detail: the reading, the rows made and the grid
// filled side by side). The table's batches are taken from it whole
// (ReportTable::take) as it hands them over and queued, a few at most, so
// that a grid slower than the builder holds the builder back and a year's
// rows are never held twice; each batch's storage goes back to the table
// for the rows to come. Rows go into the model in the order they were made,
// as GridRenderer puts them.
//
// A run stopped (`stopped` answers true) puts nothing more: the batches
// still queued are let go. The thread has ended, every batch handed over
// put or let go, once finish() returns, and at the latest as this goes: the
// model is the caller's again then (no other thread writes it meanwhile).
#include "ReportRender.h"
#include "ReportTable.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class GridModel;

namespace reports {

class RenderThread {
public:
    RenderThread(GridModel& model, std::function<bool()> stopped);
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Takes `table`'s rows from now on, as they are handed over (the table
    // streams to here); `told`, when given, is called after each batch on
    // the table's thread, with the table (its rows made so far).
    void follow(ReportTable& table, std::function<void(const ReportTable&)> told = {});
    // Waits until every batch handed over is put (or let go) and ends the
    // thread.
    void finish();
    // After finish(): the longest texts of each column of the rows put
    // (GridRenderer::longestTexts).
    QList<QStringList> longestTexts() const;

private:
    void hand(ReportTable& table);
    void run();

    GridRenderer m_renderer; // the thread's own while it runs
    std::function<bool()> m_stopped;
    std::mutex m_lock;
    std::condition_variable m_queued; // the thread waits here for a batch
    std::condition_variable m_room;   // the table's thread waits here while the queue is full
    std::deque<RowBatch> m_queue;
    std::vector<std::vector<ReportRow>> m_spare; // storage of batches put, for the table
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace reports
