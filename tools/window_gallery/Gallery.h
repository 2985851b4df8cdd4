#pragma once
// Every registered window, shown the way the main window shows it (a dialog
// over the main window, any other window inside its work area), photographed
// in each of its modes and looked over for layout faults.
//
// A window has the modes browse, add and edit when it has the buttons cmdAdd
// and cmdEdit; each mode is a fresh window with that button pressed. A window
// with work to show (Fillings.h) has the mode filled as well: its opener's
// request, then a clerk's steps, then its list looked over. A window another
// window opens in a way of its own (a route of Fillings.h) is pictured as
// that window opens it too, the mode "from <opener>". Message boxes and
// modal windows are answered by the scripted responder, so nothing waits for
// a person.
#include "Pages.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QMainWindow;
class QMdiArea;
class QWidget;

namespace gallery {

struct Route;

struct Shot {
    QString mode;    // "browse", "add", "edit" or "filled"
    QString caption;
    QSize size;      // the window without its frame
    QString picture; // file name in the output folder; "" when none was taken
    QStringList faults;
};

struct WindowResult {
    QString name;
    std::vector<Shot> shots;
    QStringList faults; // of the window as a whole
    int faultCount() const;
};

class Gallery {
public:
    // Windows show on `stage`, a main window whose central widget is its work
    // area (QMdiArea); pictures go to `outDir`. The screen is the stage's.
    Gallery(QMainWindow* stage, QString outDir);

    WindowResult capture(const QString& name);

private:
    Shot shoot(const QString& name, const QString& mode, QStringList* buttons);
    Shot shootRoute(const Route& route);
    // The shown window's caption, size and picture, and the faults a person
    // sees in it and its list (a list of `rows` rows; 0: none looked at).
    void lookAt(Shot& shot, QWidget* w, const QString& name, const QString& list, int rows, bool allColumns);

    QMainWindow* m_stage;
    QMdiArea* m_area;
    QString m_out;
};

// Lets the windows finish what they do on showing: posted events, timers of
// a few milliseconds, deferred deletes, the lists they read.
void settle(int ms = 40);

// "name [mode]: fault" lines of every fault, window by window.
QStringList findingLines(const std::vector<WindowResult>& results);

// index.html in `outDir`: each picture with the window's name, caption, size,
// mode and faults beside it, then the printed pages. False with the reason.
bool writeIndex(const QString& outDir, const std::vector<WindowResult>& results, const QSize& screen,
                QString* error, const std::vector<PageShot>& pages = {});

} // namespace gallery
