#include "Contract.h"

#include "platform/Ui.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace contracts {

QString wrongWindowText(const QString& name)
{
    return QStringLiteral("The window %1 cannot be opened from here.").arg(name);
}

void tellWrongWindow(const QString& name) { Ui::MsgBox(wrongWindowText(name), Ui::Icon::Information); }

namespace {

QMainWindow* programMain()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(top))
            return m;
    return nullptr;
}

// A window of its own (a dialog or a window) shown over the main window.
bool windowsOverMain(const QMainWindow* main, const QWidget* except)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == main || top == except || !top->isVisible())
            continue;
        const Qt::WindowType t = top->windowType();
        if (t == Qt::Dialog || t == Qt::Window)
            return true;
    }
    return false;
}

// A window of its own over the main window stands under the main window's
// menu and toolbar, which stay in view, and within the screen: moved down
// to the work area's top, up again as far as that where the screen is
// short, and made shorter, down to its least height, where it still does
// not fit. One opened shorter than it asks for (a window is opened at most
// two thirds of the screen high) takes the room there is, up to what it
// asks. A frame the window system has not drawn yet is reckoned as a title
// bar and a border.
void fitUnderToolbar(QWidget* w, QMainWindow* main)
{
    QWidget* work = main->centralWidget();
    QScreen* screen = w->screen();
    if (!work || !screen || !main->isVisible())
        return;
    const QRect avail = screen->availableGeometry();
    const int top = std::max(avail.top(), work->mapToGlobal(QPoint(0, 0)).y());
    const QRect frame = w->frameGeometry();
    int above = w->geometry().top() - frame.top();
    int around = frame.height() - w->height();
    if (around <= 0) {
        const int border = w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w);
        above = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w) + border;
        around = above + border;
    }
    const int bottom = avail.bottom() + 1;
    int height = std::max(w->height(), std::min(w->sizeHint().height(), bottom - top - around));
    int frameTop = std::max(frame.top(), top);
    if (frameTop + height + around > bottom)
        frameTop = std::max(top, bottom - height - around);
    if (frameTop + height + around > bottom)
        height = std::max(bottom - frameTop - around, w->minimumSizeHint().height());
    if (height != w->height())
        w->resize(w->width(), height);
    if (frameTop != frame.top())
        w->move(frame.left(), frameTop);
}

// Fits a window of its own under the main window's toolbar once it has been
// shown (after a dialog has placed itself over its parent), as a modeless
// window is fitted: a modal window opened from another window has the room
// it has when the menu opens it.
class FitWhenShown : public QObject {
public:
    explicit FitWhenShown(QWidget* w) : QObject(w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::ShowToParent) {
            auto* w = static_cast<QWidget*>(watched);
            QMainWindow* main = programMain();
            if (main && w->isWindow() && w != main)
                fitUnderToolbar(w, main);
        }
        return false;
    }
};

} // namespace

bool runModal(QWidget* w)
{
    if (!w)
        return false;
    QPointer<QWidget> guard(w);
    new FitWhenShown(w);
    Ui::showModal(w);
    delete guard.data();
    return true;
}

void showModeless(QWidget* w)
{
    if (!w)
        return;
    w->setAttribute(Qt::WA_DeleteOnClose);
    placeModeless(w);
}

void placeModeless(QWidget* w, QMainWindow* main)
{
    if (!w)
        return;
    if (!main)
        main = programMain();
    auto* area = main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
    if (main && qobject_cast<QDialog*>(w)) {
        if (w->parentWidget() != main)
            w->setParent(main, w->windowFlags() | Qt::Dialog);
    } else if (area && !windowsOverMain(main, w)) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A window that closes itself takes its frame with it.
        QObject::connect(w, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
        sub->show();
    } else if (main) {
        w->setParent(main, Qt::Window);
    }
    w->show();
    if (main && w->isWindow())
        fitUnderToolbar(w, main);
    bringToFront(w);
}

void bringToFront(QWidget* w)
{
    if (!w)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->raise();
    }
    QWidget* top = w->window();
    if (top->isMinimized())
        top->showNormal();
    top->raise();
    top->activateWindow();
    if (w->isAncestorOf(QApplication::focusWidget()))
        return;
    // Its own focus widget, else its first control in the tab order.
    QWidget* to = w->focusWidget();
    for (QWidget* next = w->nextInFocusChain(); !to && next && next != w; next = next->nextInFocusChain())
        if (w->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(w) && next->isEnabled())
            to = next;
    (to ? to : w)->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace contracts
