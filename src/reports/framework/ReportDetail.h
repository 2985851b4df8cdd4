#pragma once
// A report's rows read on a worker of the long work (work::LongWork), so
// that the window goes on answering while a year is read: the builder runs
// on a thread of its own with a connection of its own (the year's, or the
// local file's for a report of the local data), its rows go in batches into
// a model apart from the grid shown (put there by two threads of the work's
// own, one making their texts and one putting them, while the builder goes
// on: RenderThread), and the window's bar and step tell how
// far the run has come (the rows made so far, and the builder's percent
// where it tells one). Cancel stops the run. The window then trades the
// model with its grid's (GridModel::swapContents): a run cancelled leaves
// the grid as it was.
//
// The builder takes the connection in the run it is handed and reads
// nothing else of the window: the run holds the controls' values as they
// were when Detail was pressed. The report's saved column design is read
// by the work too, after the rows, so that what follows the work reads
// nothing through the station's connection (which may be waiting on
// another window's call meanwhile).
#include "ReportDescription.h"
#include "ReportTable.h"
#include "core/work/LongWork.h"
#include "report_output/gridformat/GridLayout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Connection;
class GridModel;

namespace reports {

struct DetailRead {
    work::LongWork::Outcome outcome = work::LongWork::Outcome::Done;
    bool ok = false; // the builder's answer
    QString error;   // why the builder failed, or why no connection could be opened
    // The table the rows went through: its made columns, and what the run
    // leaves the window (ReportTable::whenShown, kept by keepShown()).
    ReportTable table;
    // The five longest texts of each column's data rows, read on the
    // worker so that sizing the columns reads no row on the window's thread
    // (Grid::autoSize).
    QList<QStringList> longest;
    // The report's column design and look, when asked for (designKey),
    // read from the year's database after the rows.
    std::optional<report_output::GridLayoutRead> design;
};

// While a report runs, PostgreSQL plans its statements for the values of
// each run. A kept statement is otherwise planned once for any values after
// a few runs: a register read for a month and then for the year read the
// year as it had the month, through the date index (3.9 s against 2.4 s on
// a million older rows, twice the time of the same text typed into psql).
// Only while a report runs: the saves' short statements keep their plans,
// which the server would otherwise make again at every run.
class ValuesPlanned {
public:
    explicit ValuesPlanned(Connection* cn);
    ~ValuesPlanned();
    ValuesPlanned(const ValuesPlanned&) = delete;
    ValuesPlanned& operator=(const ValuesPlanned&) = delete;

private:
    Connection* m_cn;
};

// Reads `run` with `build` into a table of `columns` columns and from it
// into `rows` (a model shaped as the grid it is for: GridModel::copyShape),
// on `work`, and hands what was read to `then` once the work has ended, on
// the window's thread (never once the window has gone); it returns at once
// (false: a work of the window runs already, `then` is not called).
// `beside` runs after the builder, on the same thread and connection: what
// the window shows beside the report. The column design of `designKey`
// (empty: none) is read after the rows, a report of the local data
// reading it on a connection to the year's database of the work's own.
bool readDetail(work::LongWork& work, const Builder& build, const ReportRun& run, bool localData, int columns,
                std::shared_ptr<GridModel> rows, std::function<void(DetailRead& read)> then,
                const std::function<void(Connection&)>& beside = {}, const QString& designKey = QString());

// The step a Detail shows while it runs, with the rows made so far.
QString detailStep(qint64 rows = -1);

} // namespace reports
