#pragma once
// Typed contracts between windows. A window that another opens through the
// registry takes one request struct, shared by opener and window, instead of
// properties set by name: a misspelt member does not compile, and no SQL text
// crosses the boundary (filters travel as keys and bound values). The slip
// and invoice print dialogs take SlipPrintRequest (SlipPrintRequest.h); the
// other windows implement Takes<Request> for each request they accept.
//
//   struct ExportRequest { ... };
//   class frmExport : public QDialog, public contracts::Takes<ExportRequest> { void take(const ExportRequest&) override; };
//   contracts::showModal(QStringLiteral("frmExport"), request, this);
#include "core/WindowRegistry.h"

#include <QString>

class QMainWindow;
#include <QWidget>

namespace contracts {

// A window that takes a request of this type before it is shown.
template <class Request>
class Takes {
public:
    virtual ~Takes() = default;
    virtual void take(const Request& request) = 0;
};

// The message for a registered window that takes no such request.
QString wrongWindowText(const QString& name);
void tellWrongWindow(const QString& name);

// A new instance of the registry's window, given the request; nullptr after
// telling the user when the window is not available or takes no such request.
template <class Request>
QWidget* create(const QString& name, const Request& request, QWidget* parent)
{
    QWidget* w = WindowRegistry::create(name, parent);
    if (!w)
        return nullptr;
    auto* taker = dynamic_cast<Takes<Request>*>(w);
    if (!taker) {
        delete w;
        tellWrongWindow(name);
        return nullptr;
    }
    taker->take(request);
    return w;
}

// Shows the window modally and deletes it once it closes. False when it
// could not be opened. Shown, it is fitted under the main window's toolbar
// with the room there is up to what it asks for, as placeModeless fits a
// window of its own: the same room whichever window opens it.
bool runModal(QWidget* w);

template <class Request>
bool showModal(const QString& name, const Request& request, QWidget* parent)
{
    return runModal(create(name, request, parent));
}

// Shows a window modeless: inside the main window's multiple-document area
// (a dialog as a window of its own above the main window); deleted when
// closed. See placeModeless.
void showModeless(QWidget* w);

// Shows a modeless window the person has just asked for (a menu, a button,
// a drill-down) in front, with the focus: a dialog as a window of its own
// above the main window; another window in the main window's work area,
// unless windows of their own (entry windows) are open over the main
// window: then it too is a window of its own, over them, so that it is not
// hidden behind them and a click brings it forward. main: the main window
// (nullptr: the program's main window, when there is one).
void placeModeless(QWidget* w, QMainWindow* main = nullptr);
// Brings an open window to the front and gives it the focus.
void bringToFront(QWidget* w);

} // namespace contracts
