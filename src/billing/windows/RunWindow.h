#pragma once
// What the bill generation windows share around a bill run: the period kept
// under the window's name, the bill-date warning, ticking every party row
// from the "Select" heading, and the end of a run told to the user.
#include "run/BillRun.h"

#include "tax/SummaryBill.h"

#include <QString>
#include <QStringList>

#include <functional>

class Grid;
class QBoxLayout;
class QDialog;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace runwindow {

// The financial year, then the period saved for the window; the bill date today.
void loadPeriod(const QString& window, QLineEdit* from, QLineEdit* to, QLineEdit* billDate);
void savePeriod(const QString& window, QLineEdit* from, QLineEdit* to);
// "Bill Date should be greater than equal to <to-date>" when the bill date is earlier.
void warnBillDate(QLineEdit* billDate, QLineEdit* to);
// A click on the "Select" heading: every row ticked when the first is not, else every row unticked.
void connectTickAll(Grid* grid, int selectCol);
// The ticked rows, top to bottom.
std::vector<int> tickedRows(Grid* grid, int selectCol);
// The list of a generation window: one heading row, a tick box column that
// ticks every row from its heading, editing on.
Grid* listGrid(QWidget* parent, const char* name, const QStringList& headings, int selectCol);
// Puts a list under the window's controls: room for five rows and every
// shown column whole, the window's further height its own.
void addList(QBoxLayout* outer, Grid* list);
// The progress bar (hidden) and the two buttons under the list; the first
// runs `run`, the second closes the window.
void addRunButtons(QDialog* window, QBoxLayout* outer, const QString& runCaption, const char* runName,
                   const QString& closeCaption, const char* closeName, QProgressBar** pb, QPushButton** run,
                   QPushButton** close, const std::function<void()>& onRun);
// The period boxes: an invalid date keeps the focus; a valid to-date is
// copied into the bill date and `list` runs; an early bill date warns.
void connectPeriod(QLineEdit* from, QLineEdit* to, QLineEdit* billDate, const std::function<void()>& list);

// The run's outcome told: the rate problems, then "Generate Successfully"
// with the bills and the parties left out, or the refusal or database error.
// True when the run was applied.
bool tellOutcome(const billrun::Result& result);

// The working boxes of the windows that bill through the GST summary: the
// discount, freight and other charge typed for every bill of a run, and the
// figures of the last bill made.
struct BillFigures {
    QLineEdit *txtDis_p = nullptr, *txtDis_a = nullptr, *txtFrt_A = nullptr, *txtOth_D = nullptr,
              *txtOth_A = nullptr, *txtExc_P = nullptr, *txtExc_A = nullptr, *txtSGST_A = nullptr,
              *txtCGST_A = nullptr, *txtIGST_A = nullptr, *txtRound = nullptr;
    QLabel *lblTotQty = nullptr, *lblTotAmt = nullptr, *lblVAT = nullptr, *lblNetAmt = nullptr;

    QGroupBox* build(QWidget* parent);
    void show(const billtax::SummaryTotals& t, const Decimal& royaltyPerTon);
    Decimal discountP() const;
    Decimal freight() const;
    Decimal other() const;
};

} // namespace runwindow
