#pragma once
// What the bill generation windows share around a bill run: the period kept
// under the window's name, the bill-date warning, ticking every party row
// from the "Select" heading, and the end of a run told to the user.
#include "run/BillRun.h"

#include <QString>

class Grid;
class QLineEdit;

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
// The run's outcome told: the rate problems, then "Generate Successfully"
// with the bills and the parties left out, or the refusal or database error.
// True when the run was applied.
bool tellOutcome(const billrun::Result& result);

} // namespace runwindow
