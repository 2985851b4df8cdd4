#pragma once
// A record list's rows read while its window answers (a GridFeed over the
// list's grid), and what the list does meanwhile so that the clerk works on
// the whole list as before:
// - the first screen comes at once, in the query's order, its columns sized
//   to it and its first row current; the columns widen as longer texts come;
// - a search that finds no row among the rows read so far waits for the rows
//   still to come (the word below says so) and is settled once a row read
//   later begins with it, or, once every row is in, as the whole list
//   settles it (a document number read loosely; not found);
// - a sort is made away from the window's thread (GridSort), the window
//   answering and the current record kept; one asked for while the rows
//   are read is made once every row is in; a search typed while a sort is
//   under way waits for it, and is settled in the order asked;
// - the word (a label) tells how far the reading (or the sort) has come,
//   and is hidden once it is done.
// The batch size is the station's setting Lists/BatchRows (rows, 5000).
#include "core/routines/SqlCond.h"
#include "platform/grid/GridFeed.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

class Connection;
class Grid;
class GridSort;
class QLabel;

namespace lists {

class ListReading : public QObject {
    Q_OBJECT

public:
    ListReading(Grid* grid, QLabel* word, QObject* parent);
    ~ListReading() override;

    // Starts reading the query into the grid, with the values of the
    // connection (a connection of the read's own); a read running is stopped.
    void start(const Connection& cn, const SqlCond& query);
    // The rows shown as the shape makes them (GridFeed::RowShape), from the
    // next start on; column 0 of the query stays the record's key.
    void setRowShape(GridFeed::RowShape shape);
    // The longest texts of each column among the rows read so far
    // (GridFeed::longestTexts).
    const QList<QStringList>& longestTexts() const;
    // Stops the read and a sort at once; the rows read stay.
    void stop();
    bool reading() const;
    // A sort is under way, or waits for the read.
    bool sorting() const;
    // Reading or sorting: the list is not yet whole in the order asked.
    bool busy() const { return reading() || sorting(); }

    enum class Found { Row, Nothing, Waiting };
    // The row whose cell in the column begins with the text (trimmed, case
    // ignored), else one read loosely (GridModel::findRowLoosely). While rows
    // are still to come and none read so far begins with it, or while the
    // rows are being sorted, Waiting: the search is settled later
    // (searchSettled). An empty text finds nothing and ends a waiting search.
    Found find(const QString& text, int column, int* row);
    bool searchWaiting() const { return !m_wanted.isEmpty(); }
    // Sorts the rows by the column (sorted tells the end), once every row is
    // in; a sort under way gives way to it.
    void sort(int column, Qt::SortOrder order);

signals:
    // The grid has the query's heading row (every column shown).
    void headingsShown();
    // Rows first..last (the grid's numbering) came and were measured.
    void rowsAdded(int first, int last);
    // The read has ended: every row is in (ok), or it failed (the grid then
    // has no column; the message is the caller's: errorCode, errorText).
    void ended(bool ok, const QString& errorCode, const QString& errorText);
    // A waiting search found its row (-1: none in the whole list).
    void searchSettled(int row);
    // The rows are in the order sort() asked.
    void sorted();

private:
    void rowsCame(int first, int last);
    // The columns widened to the rows come since they were last sized.
    void widen();
    void readEnded(bool ok);
    void sortEnded();
    // A waiting search settled over every row.
    void settleWanted();
    void showWord();

    Grid* m_grid;
    QPointer<QLabel> m_word;
    GridFeed* m_feed;
    GridSort* m_sorting;
    // The columns are widened for every so many rows come (from the longest
    // texts the read found, GridFeed::longestTexts: no row is read for it),
    // and once every row is in.
    static constexpr int kSizeEvery = 20000;
    int m_sizedTo = 0; // the rows before this one were measured
    QString m_wanted;  // the waiting search's text, in upper case
    int m_wantedCol = 0;
    std::optional<std::pair<int, Qt::SortOrder>> m_sort;
};

} // namespace lists
