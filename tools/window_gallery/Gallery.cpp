/*
 * Opens registered windows one at a time, photographs them, notes what looks wrong and writes it
 * all to an index page. capture() begins with a browse shot, which also reports the window's
 * further modes; a fresh window is then made for each of those modes and for each route by which
 * another window opens it. Windows that come up properly end in lookAt(), which takes the picture
 * and runs the layout checks. A scripted Ui lives as long as one shot, answering and recording
 * what pops up. settle() has to run after showing or pressing, before anything is judged.
 */
#include "Gallery.h"

#include "Fillings.h"
#include "LayoutChecks.h"
#include "ListChecks.h"
#include "Samples.h"
#include "core/WindowRegistry.h"
#include "core/contracts/Contract.h"
#include "platform/Ui.h"
#include "platform/grid/GridFeed.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace gallery {
namespace {

// Mode name and button, read twice by shoot(): to list the modes a browse window offers, and to
// find the button that leads to the mode asked for. A further pair here is enough to give windows
// with that button another mode.
const char* const kModeButtons[][2] = {{"add", "cmdAdd"}, {"edit", "cmdEdit"}};

QString sizeText(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// Message and input texts are simplified, so a box of several lines still gives a finding of one
// line. For a modal window the text is its name, which shootRoute() compares with the route's
// window.
QString shownText(const Ui::Shown& s)
{
    switch (s.kind) {
    case Ui::Shown::Message: return QStringLiteral("a message box \"%1\"").arg(s.text.simplified());
    case Ui::Shown::Input: return QStringLiteral("an input box \"%1\"").arg(s.text.simplified());
    case Ui::Shown::Modal: return QStringLiteral("the window %1 \"%2\"").arg(s.text, s.title);
    case Ui::Shown::FileOpen:
    case Ui::Shown::FileSave:
    case Ui::Shown::Directory: return QStringLiteral("a file dialog \"%1\"").arg(s.text);
    }
    return {};
}

// A picture's file name: the window's name and mode, safe on any file system.
QString pictureName(const QString& window, const QString& mode)
{
    // Spaces and punctuation become underscores: frmSlip in mode "from frmBill" gives
    // frmSlip-from_frmBill.png. No percent sign can remain, so writeIndex() can put the name into
    // a text whose later placeholders are still to be filled.
    const auto safe = [](QString s) {
        for (QChar& c : s)
            if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
                c = QLatin1Char('_');
        return s;
    };
    return safe(window) + QLatin1Char('-') + safe(mode) + QStringLiteral(".png");
}

} // namespace

int WindowResult::faultCount() const
{
    int n = int(faults.size());
    for (const Shot& s : shots)
        n += int(s.faults.size());
    return n;
}

void settle(int ms)
{
    // The first pass delivers what showing or clicking has just posted; the loop then runs for the
    // given time so that short timers can fire. With 0 it ends as soon as its own timer comes
    // round.
    QCoreApplication::processEvents();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    // The lists a window reads while it answers are pictured whole.
    while (GridFeed::readsUnderWay() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // processEvents() by itself may leave deferred deletes waiting, so they are sent by name. The
    // last pass handles whatever those deletions posted in turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A central widget that is no QMdiArea leaves m_area null, and shoot() then places every window
// over the stage as it does a dialog.
Gallery::Gallery(QMainWindow* stage, QString outDir)
    : m_stage(stage), m_area(qobject_cast<QMdiArea*>(stage->centralWidget())), m_out(std::move(outDir))
{
}

// Makes one fresh window, brings it into the mode, looks it over and deletes it. With `buttons`
// given, the modes the window could also be shown in are added to it; capture() asks for that in
// browse mode alone.
Shot Gallery::shoot(const QString& name, const QString& mode, QStringList* buttons)
{
    Shot shot;
    shot.mode = mode;
    // In place before the window is created, so that a box raised while it is being built is
    // answered and recorded too.
    Ui::ScriptedUi ui;
    // The window may delete itself while events run. The pointer then turns null, which is why it
    // is tested again after settling.
    QPointer<QWidget> w = WindowRegistry::create(name, nullptr);
    if (!w) {
        shot.faults << QStringLiteral("the window could not be created");
        return shot;
    }
    giveSampleRequest(w);
    const std::optional<Filling> filling =
        mode == QLatin1String("filled") ? fillingFor(name, w) : std::optional<Filling>();
    if (filling)
        giveRequest(w, *filling);
    // As the main window shows it: a dialog over the main window, placed
    // and sized as the menus place it (under the toolbar, given the room
    // there up to the height it asks for), any other window inside its work
    // area.
    QPointer<QMdiSubWindow> sub;
    if (qobject_cast<QDialog*>(w) || !m_area) {
        contracts::placeModeless(w, m_stage);
    } else {
        // Opened from the main window's menu: the main window is active.
        m_stage->activateWindow();
        settle(0);
        sub = m_area->addSubWindow(w);
        sub->show();
        w->show();
    }
    if (!sub)
        w->activateWindow();
    settle();
    // Marks where the opening ends in the list of things shown: entries before this count came up
    // by themselves, later ones came from a button or a step.
    const size_t shownOnOpening = ui.shown().size();

    // A button counts by its name even when hidden or disabled. Its mode is then tried in a shot
    // of its own, which reports that it cannot be pressed.
    if (buttons)
        for (const auto& [modeName, button] : kModeButtons)
            if (w && w->findChild<QAbstractButton*>(QLatin1String(button)))
                *buttons << QLatin1String(modeName);
    if (buttons && w && fillingFor(name, w))
        *buttons << QStringLiteral("filled");
    // Set when the mode's button cannot be pressed. The window is then still in browse mode, and a
    // picture filed under the other mode would mislead, so lookAt() and the placement checks are
    // passed over.
    bool unreachable = false;
    QString pressed;
    for (const auto& [modeName, button] : kModeButtons) {
        if (mode != QLatin1String(modeName) || !w)
            continue;
        auto* b = w->findChild<QAbstractButton*>(QLatin1String(button));
        if (!b || !b->isVisible() || !b->isEnabled()) {
            shot.faults << QStringLiteral("%1 cannot be pressed, so the window cannot be put in %2 mode")
                               .arg(QLatin1String(button), mode);
            unreachable = true;
        } else {
            // As a mouse press: the button takes the focus first.
            if (b->focusPolicy() & Qt::ClickFocus)
                b->setFocus(Qt::MouseFocusReason);
            pressed = QLatin1String(button);
            b->click();
            settle();
        }
    }

    if (filling && w && w->isVisible()) {
        shot.faults << runSteps(w, *filling);
        pressed = QStringLiteral("what fills it");
    }

    // With two entries shown on opening and three in all, the third is put down to `pressed`: the
    // button's name, or the filling as a whole, whose steps are not told apart.
    for (size_t i = 0; i < ui.shown().size(); ++i)
        shot.faults << (i < shownOnOpening ? QStringLiteral("shows %1 on opening").arg(shownText(ui.shown()[i]))
                                           : QStringLiteral("shows %1 when %2 is pressed")
                                                 .arg(shownText(ui.shown()[i]), pressed));
    if (!w || !w->isVisible()) {
        shot.faults << QStringLiteral("the window closes itself on opening");
    } else if (!unreachable) {
        lookAt(shot, w, name, filling ? filling->list : QString(), filling ? filling->rows : 0,
               filling && filling->allColumns);
        if (sub)
            shot.faults << placementFaults(sub->geometry(), m_area->viewport()->rect(),
                                           QStringLiteral("the main window's work area"));
        else if (QScreen* screen = m_stage->screen())
            shot.faults << placementFaults(w->frameGeometry(), screen->geometry(), QStringLiteral("the screen"));
    }

    // The subwindow holds the window as its child, so deleting it removes both. A dialog has no
    // subwindow and is deleted directly.
    if (sub)
        delete sub.data();
    else if (w)
        delete w.data();
    settle(0);
    return shot;
}

// Shared by shoot() and shootRoute(), called while the window is still visible. Without a filling,
// shoot() passes no rows and allColumns false, so its plain modes are not checked for columns out
// of view or for rows.
void Gallery::lookAt(Shot& shot, QWidget* w, const QString& name, const QString& list, int rows, bool allColumns)
{
    shot.caption = w->windowTitle();
    shot.size = w->size();
    const QString file = pictureName(name, shot.mode);
    if (w->grab().save(QDir(m_out).filePath(file)))
        shot.picture = file;
    else
        shot.faults << QStringLiteral("its picture could not be written to %1").arg(QDir(m_out).filePath(file));
    shot.faults << widgetFaults(w) << headingAndLabelFaults(w);
    if (allColumns)
        shot.faults << columnFaults(w);
    if (rows > 0) {
        // A filling without steps, made just to tell filledList() which list is meant; an empty
        // list name means the window's largest shown grid.
        if (QAbstractItemView* shown = filledList(w, Filling{name, {}, list, rows}))
            shot.faults << rowFaults(shown, rows);
        else
            shot.faults << QStringLiteral("it shows no list to fill");
    }
}

// The opener is only a means here: it is filled and its steps run, but the shot's picture, size
// and caption are those of the modal window it opens.
Shot Gallery::shootRoute(const Route& route)
{
    Shot shot;
    shot.mode = QStringLiteral("from ") + route.opener.window;
    Ui::ScriptedUi ui;
    QPointer<QWidget> opener = WindowRegistry::create(route.opener.window, nullptr);
    if (!opener) {
        shot.faults << QStringLiteral("the window %1 that opens it could not be created").arg(route.opener.window);
        return shot;
    }
    giveSampleRequest(opener);
    giveRequest(opener, route.opener);
    contracts::placeModeless(opener, m_stage);
    settle();
    // The window opened modal over its opener, shown as its opener shows it
    // and pictured; its opener deletes it once this answer is given.
    bool opened = false;
    // Called from within runSteps(), while the opener waits for its modal window to be answered.
    // The window has to be pictured here, before the answer 0 goes back.
    ui.onModal([&](QWidget* w) {
        // Noted before the name is compared, so a wrong window is not reported below as none
        // having opened.
        opened = true;
        if (w->objectName() != route.window) {
            shot.faults << QStringLiteral("%1 opens %2 instead").arg(route.opener.window, w->objectName());
            return 0;
        }
        w->show();
        w->activateWindow();
        settle();
        if (!w->isVisible()) {
            shot.faults << QStringLiteral("the window closes itself on opening");
            return 0;
        }
        lookAt(shot, w, route.window, route.list, route.rows, true);
        if (QScreen* screen = m_stage->screen())
            shot.faults << placementFaults(w->frameGeometry(), screen->geometry(), QStringLiteral("the screen"));
        return 0;
    });
    shot.faults << runSteps(opener, route.opener);
    if (!opened)
        shot.faults << QStringLiteral("%1 does not open it").arg(route.opener.window);
    // The route's own window is expected here; any box or other window on the way is a finding.
    for (const Ui::Shown& s : ui.shown())
        if (s.kind != Ui::Shown::Modal || s.text != route.window)
            shot.faults << QStringLiteral("shows %1 on the way").arg(shownText(s));
    delete opener.data();
    settle(0);
    return shot;
}

// The browse shot comes first because it fills `modes`, and because its size is the measure for
// the others.
WindowResult Gallery::capture(const QString& name)
{
    WindowResult r;
    r.name = name;
    QStringList modes;
    r.shots.push_back(shoot(name, QStringLiteral("browse"), &modes));
    for (const QString& mode : modes)
        r.shots.push_back(shoot(name, mode, nullptr));
    for (const Route& route : routesTo(name))
        r.shots.push_back(shootRoute(route));

    // One finding lists all the sizes: browse 800x600 and add 800x640 give "browse 800x600, add
    // 800x640". The filled size is listed too but never sets the finding off. Shots without a
    // valid size, such as those of windows that could not be created, are left out.
    QStringList sizes;
    for (const Shot& s : r.shots)
        if (s.size.isValid())
            sizes << s.mode + QLatin1Char(' ') + sizeText(s.size);
    // Work in a window may take it more room; the modes keep one size, and
    // so does the window whichever window opens it.
    for (const Shot& s : r.shots)
        if (s.size.isValid() && s.mode != QLatin1String("filled") && s.size != r.shots.front().size) {
            r.faults << QStringLiteral("its size changes between modes: %1").arg(sizes.join(QStringLiteral(", ")));
            break;
        }
    return r;
}

QStringList findingLines(const std::vector<WindowResult>& results)
{
    QStringList out;
    for (const WindowResult& r : results) {
        for (const QString& f : r.faults)
            out << r.name + QStringLiteral(": ") + f;
        for (const Shot& s : r.shots)
            for (const QString& f : s.faults)
                out << QStringLiteral("%1 [%2]: %3").arg(r.name, s.mode, f);
    }
    return out;
}

bool writeIndex(const QString& outDir, const std::vector<WindowResult>& results, const QSize& screen,
                QString* error, const std::vector<PageShot>& pages)
{
    // Names, captions and findings can hold characters that mean something in HTML, so they pass
    // through here before they go into the page.
    const auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    QString html;
    int pictures = 0;
    for (const WindowResult& r : results)
        for (const Shot& s : r.shots)
            pictures += s.picture.isEmpty() ? 0 : 1;
    const QStringList findings = findingLines(results) + pageFindingLines(pages);
    html += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quarry Office windows</title>\n"
                           "<style>body{font-family:sans-serif;margin:1em}section{border-top:1px solid #999;"
                           "padding:.5em 0}figure{display:flex;gap:1em;align-items:flex-start;margin:.5em 0}"
                           "img{border:1px solid #666;max-width:100%}th{text-align:left;padding-right:1em}"
                           ".fault{color:#a00}</style></head><body>\n");
    html += QStringLiteral("<h1>Quarry Office windows</h1>\n<p>%1 windows, %2 pictures, on a %3 screen; %4 findings.</p>\n")
                .arg(results.size())
                .arg(pictures)
                .arg(sizeText(screen))
                .arg(findings.size());
    if (!findings.isEmpty()) {
        html += QStringLiteral("<ul>\n");
        for (const QString& f : findings)
            html += QStringLiteral("<li class=\"fault\">%1</li>\n").arg(esc(f));
        html += QStringLiteral("</ul>\n");
    }
    for (const WindowResult& r : results) {
        html += QStringLiteral("<section id=\"%1\"><h2>%1</h2>\n").arg(esc(r.name));
        for (const QString& f : r.faults)
            html += QStringLiteral("<p class=\"fault\">%1</p>\n").arg(esc(f));
        for (const Shot& s : r.shots) {
            html += QStringLiteral("<figure>");
            if (!s.picture.isEmpty())
                html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4 %5\">")
                            .arg(esc(s.picture))
                            .arg(s.size.width())
                            .arg(s.size.height())
                            .arg(esc(r.name), esc(s.mode));
            // Strings given to one .arg() call are put in together, so a caption that itself
            // contains "%3" is not filled in by a later value.
            html += QStringLiteral("<table><tr><th>Window</th><td>%1</td></tr><tr><th>Caption</th><td>%2</td></tr>"
                                   "<tr><th>Size</th><td>%3</td></tr><tr><th>Mode</th><td>%4</td></tr>")
                        .arg(esc(r.name), esc(s.caption), s.size.isValid() ? sizeText(s.size) : QStringLiteral("-"),
                             esc(s.mode));
            for (const QString& f : s.faults)
                html += QStringLiteral("<tr><th>Finding</th><td class=\"fault\">%1</td></tr>").arg(esc(f));
            html += QStringLiteral("</table></figure>\n");
        }
        html += QStringLiteral("</section>\n");
    }
    html += pagesIndexHtml(pages);
    html += QStringLiteral("</body></html>\n");
    // An index left by an earlier run is replaced, not added to.
    QFile f(QDir(outDir).filePath(QStringLiteral("index.html")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(html.toUtf8()) < 0) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace gallery
