#include "Contract.h"

#include "Ui.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace contracts {

QString wrongWindowText(const QString& name)
{
    return QStringLiteral("The window %1 cannot be opened from here.").arg(name);
}

void tellWrongWindow(const QString& name) { Ui::MsgBox(wrongWindowText(name), Ui::Icon::Information); }

bool runModal(QWidget* w)
{
    if (!w)
        return false;
    QPointer<QWidget> guard(w);
    Ui::showModal(w);
    delete guard.data();
    return true;
}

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

} // namespace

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
