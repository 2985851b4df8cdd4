#pragma once
// What the bill generation windows share around a bill run: the period kept
// under the window's name, the bill-date warning, ticking every party row
// from the "Select" heading, and the end of a run told to the user. Each
// window is a RunWindow that names its boxes, lists and run.
#include "billing/run/BillRun.h"

#include "billing/run/WorkingBill.h"
#include "billing/tax/SummaryBill.h"
#include "core/entry/BoxFeed.h"
#include "core/work/LongWork.h"
#include "platform/WindowHandlers.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Connection;
class Grid;
class QBoxLayout;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace runwindow {

// The financial year and the bill date today shown at once; the period
// saved for the window read by the read returned (on the window's opening
// reads) and shown over the year unless a date was typed meanwhile; `read`
// told once it is in.
entry::BoxFeed::Read periodRead(const QString& window, QLineEdit* from, QLineEdit* to, QLineEdit* billDate,
                                std::function<void()> read);
void savePeriod(const QString& window, QLineEdit* from, QLineEdit* to);
// "Bill Date should be greater than equal to <to-date>" when the bill date is earlier.
void warnBillDate(QLineEdit* billDate, QLineEdit* to);
// A click on the "Select" heading: every row ticked when the first is not, else every row unticked.
void connectTickAll(Grid* grid, int selectCol);
// The ticked rows, top to bottom.
std::vector<int> tickedRows(Grid* grid, int selectCol);
// The step of a run and its progress bar (hidden) and the two buttons under
// the list, in a frame of their own (named frameName when given); the first
// runs `run` for a user with the add right of sales bills (mayAddSalesBills),
// the second closes the window, or cancels the run while one works
// (work::LongWork, the window's child). The run waits, saying so, for what
// the window's boxes are read (the window's entry::BoxFeed) to be in. The
// frame is returned.
QFrame* addRunButtons(QDialog* window, QBoxLayout* outer, const QString& runCaption, const char* runName,
                      const QString& closeCaption, const char* closeName, QProgressBar** pb, QPushButton** run,
                      QPushButton** close, const std::function<void()>& onRun, const char* frameName = nullptr);
// The period boxes: an invalid date keeps the focus; a valid to-date is
// copied into the bill date and `list` runs; an early bill date warns.
void connectPeriod(const handlers::Owner& window, QLineEdit* from, QLineEdit* to, QLineEdit* billDate,
                   const std::function<void()>& list);

// Bills are made only with the add right of sales bills, as the one reader
// of rights gives it for Sales Bill Entry; without it the user is told so,
// under the title given, and nothing runs.
bool mayAddSalesBills(const QString& title);

// The message that ends a run, and its title.
struct RunEnd {
    QString text = QStringLiteral("Generate Successfully");
    QString title = QStringLiteral("Done");
};

// A run that worked on a thread of its own and was cancelled (nothing was
// made) or could not reach the database: told, and true.
bool tellCancelled(work::LongWork::Outcome outcome, const work::LongWork& run);

// The run's outcome told: the run's own notices, each in a box of its own,
// the rate problems, then the end message with the bills and the parties
// left out; or the refusal or database error (`dbError`, that of the run's
// connection). True when the run was applied.
bool tellOutcome(const billrun::Result& result, const entry::ErrNumDesc& dbError, const RunEnd& end = {});

// The working area of the windows that bill through the GST summary: the
// discount, freight and other charge typed for every bill of a run, and the
// last bill made: its lines (grdItem), its GST by rate (grdTax) and its
// figures. The window places the boxes and the two grids.
struct BillFigures {
    QLineEdit *txtDis_p = nullptr, *txtDis_a = nullptr, *txtFrt_A = nullptr, *txtOth_D = nullptr,
              *txtOth_A = nullptr, *txtExc_P = nullptr, *txtExc_A = nullptr, *txtRGST_P = nullptr,
              *txtRGST_A = nullptr, *txtDMF_P = nullptr, *txtDMF_A = nullptr, *txtSGST_A = nullptr,
              *txtCGST_A = nullptr, *txtIGST_A = nullptr, *txtRound = nullptr;
    QLabel *lblTotQty = nullptr, *lblTotAmt = nullptr, *lblRoyal = nullptr, *lblVAT = nullptr, *lblNetAmt = nullptr;
    Grid *grdItem = nullptr, *grdTax = nullptr;

    // The boxes, `across` captions and boxes to a row.
    QGroupBox* build(QWidget* parent, int across);
    // The two grids side by side.
    QWidget* grids(QWidget* parent);
    void show(const billrun::WorkingBill& bill, const Decimal& royaltyPerTon);
    // For after a run: the last bill shown when the run made bills.
    std::function<void(const billrun::Result&)> showAfter(std::shared_ptr<const billrun::WorkingBill> last,
                                                          const Decimal& royaltyPerTon);
    Decimal discountP() const;
    Decimal freight() const;
    Decimal other() const;
};

} // namespace runwindow

// A bill generation window: its parameter boxes, its list and its run, over
// the period kept under the window's name (loaded when it is first shown,
// saved when it closes), the list filled from what the run would bill (read
// on the work's thread, the window answering), and
// the run with its progress and outcome.
class RunWindow : public QDialog {
    Q_OBJECT

protected:
    RunWindow(QWidget* parent, const QString& name, const QString& title);

    // The frame "[ Periodical Parameters ]" (Frame2) with its rows in order.
    QGroupBox* parameterFrame(const std::vector<std::pair<QString, QWidget*>>& rows);
    // The parameters of the windows that bill material from passes: the
    // period, the bill date, the next number, the tax type, the sales account
    // and a charge per ton under its caption.
    QGroupBox* materialParameters(QLineEdit** from, QLineEdit** to, QLineEdit** billDate, QLineEdit** number,
                                  QComboBox** type, QComboBox** salesAccount, QLineEdit** perTon,
                                  const QString& perTonCaption);
    // The frame "[ Invoce Type ]" (Frame1): optTax, optRetail, optBoth, each
    // telling `chosen` when clicked.
    QGroupBox* invoiceTypes(bool across, QRadioButton** tax, QRadioButton** retail, QRadioButton** both,
                            const std::function<void()>& chosen);
    // The boxes of the period (the bill date may be none) and of the next
    // bill number (a typed number is kept until the next is shown; it keeps
    // no invisible mark). Leaving the number box says so when the run writes
    // a bill book from the number (withBook) and its serial is too long for
    // it, and, with the table its bills are written to, when a bill of that
    // table carries the number; the focus may leave.
    void usePeriod(QLineEdit* from, QLineEdit* to, QLineEdit* billDate);
    void useNumber(QLineEdit* number, const QString& table = QString(), bool withBook = true);
    void numberShown() { m_numberTyped = false; }
    bool numberTyped() const { return m_numberTyped; }
    // The next number proposed into the number box, read while the window
    // answers (`read` on the read's thread with its connection to the year;
    // it holds what it uses): a number typed meanwhile stays.
    void proposeNumber(QLineEdit* number, std::function<QString(Connection& cn, bool* ok)> read);
    // Once, when the window is first shown, after the period is loaded;
    // the lists and the number it asks for are read together after it.
    virtual void firstShown() {}
    // A column of the window's list: its heading, its width in twips (0: the
    // grid's own), and whether it is typed into, only shown, or hidden.
    struct ListColumn {
        enum Use { Typed, Shown, Hidden };
        QString heading;
        int twips = 0;
        Use use = Typed;
    };
    // The window's list: its name, the tick column whose heading ticks every
    // row, and its columns in order.
    struct ListDef {
        const char* name;
        int selectCol;
        std::vector<ListColumn> columns;
    };
    // The list under the window's controls: one heading row, room for five
    // rows and every shown column whole, the window's further height its own.
    Grid* addList(QBoxLayout* outer, const ListDef& def);
    // F1 in the combo opens the list window of the query's rows under that
    // title; its first column of the row chosen becomes the combo's text
    // (nothing chosen empties it). Other keys open nothing.
    void helpOnF1(QComboBox* box, const QString& head, const QString& sql);
    // A list of accounts or tax types, its first entry chosen once it is
    // in (read while the window answers; a choice made meanwhile stays).
    void fillChoosingFirst(QComboBox* box, const QString& sql, const QString& idField);
    // The window's list read on the work's thread (the window's long work:
    // a year's rows are looked through), the window answering and Cancel
    // stopping the read: emptied at once, then filled with one row of cells
    // per item, its tick columns unticked, once the read has ended; left
    // empty when it was cancelled, or failed (the database error told).
    // `read` runs on the work's thread with the work's connection to the
    // year: it holds what it uses, never the window's controls.
    template <class Item>
    void readList(Grid* list, std::function<std::vector<Item>(Connection& cn, bool* ok)> read,
                  std::function<QStringList(const Item&)> cells, std::initializer_list<int> tickColumns,
                  std::function<void(int row, const Item&)> also = {});
    // The run on a thread of its own, its progress over the list's rows
    // shown and the close button cancelling it; once it has ended `before`
    // sees its result, its outcome is told, and `applied` is called when it
    // was applied. `run` runs on the work's thread: it holds what it uses.
    void runAndTell(Grid* list, std::function<billrun::Result(const std::function<void(int)>& progress)> run,
                    std::function<void(const billrun::Result&)> before = {}, runwindow::RunEnd end = {},
                    std::function<void()> applied = {});

    QProgressBar* pb = nullptr;

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // The boxes' lists and texts read while the window answers (those asked
    // while it opens read together, after firstShown).
    void readBoxes(QList<entry::BoxFeed::List> lists, QList<entry::BoxFeed::Read> reads);

private:
    // The list emptied and `read` begun on the window's long work; `fill`
    // runs once it has read (`ok`: it answered true).
    void startRead(Grid* list, std::function<void(Connection& cn, bool* ok)> read, std::function<void()> fill);
    static int listRow(Grid* list, const QStringList& cells, const std::vector<int>& tickColumns);

    QLineEdit *m_from = nullptr, *m_to = nullptr, *m_billDate = nullptr;
    bool m_loaded = false;
    bool m_numberTyped = false;
    entry::BoxFeed* m_boxes = nullptr;
    bool m_opening = false; // firstShown runs: what it asks is read after it
    bool m_periodComing = false; // the saved period is being read as the window opens
    QList<entry::BoxFeed::List> m_openingLists;
    QList<entry::BoxFeed::Read> m_openingReads;
};

template <class Item>
void RunWindow::readList(Grid* list, std::function<std::vector<Item>(Connection& cn, bool* ok)> read,
                         std::function<QStringList(const Item&)> cells, std::initializer_list<int> tickColumns,
                         std::function<void(int row, const Item&)> also)
{
    auto items = std::make_shared<std::vector<Item>>();
    startRead(
        list, [items, read = std::move(read)](Connection& cn, bool* ok) { *items = read(cn, ok); },
        [list, items, cells = std::move(cells), ticks = std::vector<int>(tickColumns), also = std::move(also)] {
            for (const Item& item : *items) {
                const int row = listRow(list, cells(item), ticks);
                if (also)
                    also(row, item);
            }
        });
}
