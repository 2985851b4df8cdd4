#pragma once
// A report's rows put into a grid's model by threads of their own while the
// builder makes the next (a Detail: the reading, the rows made and the grid
// filled side by side). The table's batches are taken from it whole
// (ReportTable::take) as it hands them over and queued, a few at most, so
// that a grid slower than the builder holds the builder back and a year's
// rows are never held twice; each batch's storage goes back to the table
// for the rows to come. A batch goes through two threads in turn: one makes
// its texts (numbers and dates written: BatchTexts), the other puts them
// into the model, so that a year's rows made only once its whole read is
// done (a party's rows in the party's order) go into the grid at about the
// pace of the slower half. Rows go into the model in the order they were
// made, as GridRenderer puts them.
//
// A run stopped (`stopped` answers true) puts nothing more: the batches
// still queued are let go. The threads have ended, every batch handed over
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
    // threads.
    void finish();
    // After finish(): the longest texts of each column of the rows put
    // (GridRenderer::longestTexts).
    QList<QStringList> longestTexts() const;

private:
    void hand(ReportTable& table);
    void makeTexts();
    void putRows();

    BatchTexts m_texts;      // the texts' thread's own while it runs
    GridRenderer m_renderer; // the putting thread's own while it runs
    std::function<bool()> m_stopped;
    std::mutex m_lock;
    std::condition_variable m_changed; // a queue changed, or the end was asked
    std::deque<PreparedBatch> m_taken; // handed over, their texts to be made
    std::deque<PreparedBatch> m_made;  // their texts made, to be put
    std::vector<PreparedBatch> m_spare; // put: their storage for batches to come
    bool m_ending = false, m_textsDone = false;
    std::thread m_textThread, m_putThread;
};

} // namespace reports
