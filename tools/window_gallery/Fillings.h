#pragma once
// How a window is seen with work in it: what its opener hands it before it
// shows (the print request of the menu or the entry window that opens it),
// then what a clerk does in it (dates typed, a button pressed), and the list
// it fills with the rows that list should show whole at the screen's size.
//
// A report window (a "&Detail" button, cmdDetail) with no description of its
// own is filled by typing the year's first and last days into its period
// and pressing Detail, over its largest grid; a print dialog of slips gets
// the request the challan window passes. Describing another window is
// one line of the table in Fillings.cpp:
//
//   {"frmSomething", {type("txtFDate", kYearFrom), press("cmdDetail")}, "grdList", 20},
#include "core/contracts/SlipPrintRequest.h"

#include <QString>
#include <optional>
#include <vector>

class QAbstractItemView;
class QWidget;

namespace gallery {

// In a typed text, these stand for the login year's first and last days;
// in a row's name, for the number of the newest sample bill.
inline const QString kYearFrom = QStringLiteral("{from}");
inline const QString kYearTo = QStringLiteral("{to}");
inline const QString kNewestBill = QStringLiteral("{newest bill}");

struct Step {
    enum Kind { Press, Type, Tick, Open } kind = Press;
    QString object; // the control's object name
    QString text;   // what is typed; the name of the row ticked or opened
};
Step press(const char* object);
Step type(const char* object, const QString& text);
// A row of a shown tick list clicked by its name and ticked with Space; the
// list is then left with Tab.
Step tick(const char* list, const QString& name);
// A row of a shown list clicked by its name and opened with Enter.
Step open(const char* list, const QString& name);

struct Filling {
    QString window;
    std::vector<Step> steps;
    QString list; // the list filled; "": the window's largest shown grid
    int rows = 5; // the rows the list should show whole; 0: no list is looked at
    std::optional<SlipPrintRequest> request{};
    // Every column of the window's grids should be in view. Report windows
    // list more columns than a screen holds and scroll sideways.
    bool allColumns = true;
};

// The window's filling; none when it is shown only as it opens.
std::optional<Filling> fillingFor(const QString& name, const QWidget* w);

// Hands the opener's request over (before the window shows).
void giveRequest(QWidget* w, const Filling& f);

// Runs the steps as a person does them: typing goes to the focused control,
// a press clicks a shown, enabled button. A step that cannot be done is said.
QStringList runSteps(QWidget* w, const Filling& f);

// The list the filling looks at, or nullptr.
QAbstractItemView* filledList(QWidget* w, const Filling& f);

// A window pictured as another window opens it, where that is not as the
// menu opens it (a modal window over its opener): the opener given its
// request and filled (`opener`, whose steps end with what opens the
// window), then the window as it shows, its list (`list`, `rows` as in a
// Filling) looked over. Describing another route is one line of the table
// in Fillings.cpp.
struct Route {
    QString window;
    Filling opener;
    QString list;
    int rows = 0;
};

// The routes that open the window.
std::vector<Route> routesTo(const QString& name);

} // namespace gallery
