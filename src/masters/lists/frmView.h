#pragma once
// The record list window: the rows of one query in a grid, a search by the
// start of a value in a chosen column, sorting, printing through the
// print-option window and a spreadsheet export. The key of the chosen row
// (column 0) comes back in ls().ViewSelectedId; empty means nothing chosen.
//
// The rows are read while the window answers (lists::ListReading): the
// first screen shows at once and the rest follows; a search waits for rows
// still to come, Enter pressed meanwhile chooses the row it finds, a sort is
// made once every row is in, away from the window's thread (a search typed
// meanwhile waits for it), and Print and Export wait for the whole list in
// the order asked (they are enabled then). Closing the window stops the
// read and the sort.
//
// Print and Export are long work (work::LongWork): the grid's texts are
// copied out a part at a time on the window's thread, the window answering,
// then the printed copy and Master.txt, or the workbook, are made from them
// on the work's thread; password columns are left blank in all three. The
// step and the bar show under the grid and Exit reads Cancel meanwhile;
// Cancel (Escape, closing the window) gives the work up: no workbook is
// left under the name chosen, and no print window opens.
#include "ListRules.h"
#include "core/entry/RecordList.h"
#include "core/routines/SqlCond.h"

#include <QDialog>

class Connection;
class Grid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
namespace lists {
class ListReading;
}
namespace work {
class LongWork;
}

class frmView : public QDialog, public RecordListWindow {
    Q_OBJECT

public:
    explicit frmView(QWidget* parent = nullptr);
    ~frmView() override;

    // Set by the caller before the window is shown.
    SqlCond Qry;              // column 0 is the key; the others are shown
    Connection* Cn = nullptr; // not set: CnYear
    QString ReturnField;
    bool ShowReturnField = false;
    int IntSortKey = 1;

    void setRecordList(const RecordListRequest& request) override;

    // Starts reading a query into the grid: column 0 hidden, the columns
    // sized, the search-by list filled once its columns are known. A failing
    // query shows "Error Running Query" and leaves the grid empty.
    void BindView(const SqlCond& qry);
    // The rows are still being read; still being sorted.
    bool reading() const;
    bool sorting() const;

    Grid* grid() const { return m_grid; }
    Grid* printGrid() const { return m_list; }
    int searchColumn() const { return m_searchCol; }

    // The data folder's comma-separated copy written on every print.
    static QString masterTxtPath();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The window's load: run once, on the first show.
    virtual void load();
    void fillSearchBy();
    QVBoxLayout* mainLayout() const { return m_layout; }

    int m_searchCol = 1;

private:
    void search(const QString& text);
    // The search of `text` came to its row (-1: none).
    void settleSearch(const QString& text, int row);
    void readEnded(bool ok, const QString& code, const QString& text);
    // Print and Export once the list is whole in the order asked.
    void enableOutput();
    void chooseCurrent();
    void searchByChosen(int index);
    void toggleOrder();
    void print();
    void browse();
    void exportList();

    bool m_loaded = false;
    bool m_filling = false;
    bool m_chooseWhenFound = false; // Enter was pressed while the search waited
    lists::ListReading* m_reading = nullptr;
    lists::LastSearch m_lastSearch;
    QVBoxLayout* m_layout = nullptr;
    QLineEdit* txtSearch = nullptr;
    QComboBox* cmbSearchBy = nullptr;
    QPushButton* cmdIndex = nullptr;
    Grid* m_grid = nullptr; // grdView
    Grid* m_list = nullptr; // grdList
    QLabel* lblFl = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdPrinit = nullptr;
    QPushButton* cmdExit = nullptr;
    QCheckBox* chkWord = nullptr;
    QLabel* lblRead = nullptr;
    QLabel* lblProgress = nullptr;
    QProgressBar* pb = nullptr;
    work::LongWork* m_work = nullptr; // print and export
};
