#pragma once
// A query's rows read into a grid on a thread of their own, a batch at a
// time, so that a long list (a year's challans) shows its first screen at
// once and fills the rest while its window answers: the window paints,
// takes keys and clicks, and may search, choose or close meanwhile.
//
// The read has a connection of its own, opened on its thread with the
// values of the window's connection (so it reads what is committed, as a
// second station would; on PostgreSQL in one transaction that sees one view
// of the data, its first screen through a cursor, which the server plans for
// its first rows: see setKeyColumn). Its rows reach the model on the
// window's thread in the query's order, appended at the end without a reset
// (the current cell, the selection and the scroll position stay): the first
// batch (a screen's worth) at once, then a few batches at a time, at most
// every 150 ms while the read does not wait for room, since the grid lays
// out and paints again each time rows are added. The read writes each field
// out as the grid shows it (GridModel::cellText) and hands over batches of
// `rows` rows; at most a few batches wait to be taken (the read waits while
// the window's thread is behind), so the rows in flight stay few, and the
// server's rows are received as they come, never the whole result at once.
//
// stop() (and the feed's end) ends the read at once: its connection is the
// read's stop's from its first byte (WorkStop), so a connection still being
// made ends, a statement running on SQLite is interrupted, the server is
// asked to cancel one running there (from a thread of its own), rows the
// server streams are cut short (its process ends at once), and the read's
// thread ends by itself, never waited for by the window's thread, whatever
// the server does; the rows already in the model stay. When the program
// ends, the reads still running are cut (their connections shut, one being
// made included) and end before it does.
#include "platform/Connection.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class GridModel;
class QSqlQuery;
class QThread;

class GridFeed : public QObject {
    Q_OBJECT

public:
    explicit GridFeed(GridModel* model, QObject* parent = nullptr);
    ~GridFeed() override;

    // Rows of each batch after the first (at least 1); the first batch holds
    // at most `firstRows` of them.
    void setBatchRows(int rows, int firstRows = 200);
    int batchRows() const { return m_batch; }
    // A column whose texts no two rows of the query share (a record key),
    // -1 for none. With one, a server read takes its first screen through a
    // cursor and the rest as the query itself, planned for all its rows
    // (which a cursor is not: a year's list then reads about as fast as the
    // query alone), passing over the rows of the first screen by their key.
    void setKeyColumn(int column) { m_key = column; }

    // A row as its window shows it, where that is not the query's fields
    // as they are: the texts of its columns and the whole number it
    // carries (GridModel::rowData), if any.
    struct ShapedRow {
        QStringList texts;
        std::optional<qint64> rowData;
        bool ticked = false; // where column 0 is a tick column
    };
    // The grid's headings and each row made from the query's row, on the
    // read's thread: `row` reads nothing of the window (what it needs it
    // holds) and fills as many texts as there are headings (missing ones
    // stay empty). With `ticks`, column 0 is a tick column (GridTicks):
    // each row comes with its tick box, ticked or not. Without a shape the
    // grid shows the query's fields under their names. Taken by the next
    // start().
    struct RowShape {
        QStringList headings;
        std::function<void(const QSqlQuery& q, ShapedRow& out)> row;
        bool ticks = false;
    };
    void setRowShape(RowShape shape) { m_shape = std::move(shape); }

    // Empties the model (no heading row left; with a shape, its heading
    // row, and a grid that has that heading row already keeps its columns'
    // settings) and starts reading the query on a connection of its own
    // with these values; a read running is stopped first. Once the
    // program's end has begun (platform/ProgramEnd.h) nothing begins: the
    // model stays as it is and nothing is told.
    void start(const ConnectionParams& params, const QString& sql, const QVariantList& values);

    // A read of its own in place of one query: several statements read in
    // turn, or rows worked out from what they read. `reading` runs on the
    // read's thread with the read's connection (on PostgreSQL inside one
    // transaction that sees one view of the data) and hands each row on as
    // the grid is to show it through `add`, which answers false once the
    // read is stopped (the reading returns then); it answers false when a
    // statement failed, the connection's error being the read's. What it
    // needs it holds: it reads nothing of the window. The rows take the
    // shape's headings and ticks (setRowShape; its `row` is not asked).
    using AddRow = std::function<bool(const ShapedRow& row)>;
    using Reading = std::function<bool(Connection& cn, const AddRow& add)>;
    void start(const ConnectionParams& params, Reading reading);
    void stop();
    // Started, and neither ended nor stopped.
    bool running() const { return m_running; }
    // The read failed (the query, its connection or a row): the engine's
    // code and the driver's text; empty otherwise.
    QString errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }

    // The five longest texts of each column among the rows added so far
    // (as GridModel::longestTexts gives them), found by the read: the grid
    // sizes its columns from them (Grid::LongestTexts) without reading its
    // rows. Empty before the first rows.
    const QList<QStringList>& longestTexts() const { return m_longest; }

    // Reads running on their threads in this process, stopped ones not yet
    // ended included (tests and tools).
    static int readsRunning();
    // Reads started and neither ended nor stopped: lists still filling
    // (tests and tools wait for them as a person waits to see a list).
    static int readsUnderWay();
    // Tests: whether reads are held (holdReadsAfter).
    static bool readsHeld();
    // Tests and tools: told, on the read's thread, each connection a read
    // opened (to watch its statements). Null takes it off.
    static void setConnectionObserver(std::function<void(Connection& c)> observer);
    // Tests: every read waits once it has handed over at least `rows` rows,
    // as when its window does not take them, until this is called again
    // with 0 or the read is stopped.
    static void holdReadsAfter(qint64 rows);

signals:
    // The model has its heading row: the query's columns are known.
    void headingsShown();
    // Rows first..last (the grid's numbering) were appended.
    void rowsAdded(int first, int last);
    // The read has ended: every row is in (ok), or it failed (errorCode,
    // errorText). Not after stop().
    void ended(bool ok);

private:
    struct Shared;
    struct Batch;
    void begin(const ConnectionParams& params, const QString& sql, const QVariantList& values, Reading reading);
    void take(const std::shared_ptr<Shared>& shared);
    static void read(const std::shared_ptr<Shared>& shared, QObject* feed);
    // Cuts the read's connection (the program ending while it runs).
    static std::function<void()> cutOf(const std::shared_ptr<Shared>& shared);

    GridModel* m_model;
    std::shared_ptr<Shared> m_shared;
    QElapsedTimer m_lastRows; // since rows were last added
    bool m_paced = false;     // a take waits for its turn
    QThread* m_thread = nullptr;
    int m_batch = 5000;
    int m_key = -1;
    RowShape m_shape;
    int m_first = 200;
    bool m_running = false;
    bool m_headings = false;
    QString m_errorCode;
    QString m_errorText;
    QList<QStringList> m_longest;
};
