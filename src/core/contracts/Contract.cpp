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

void showModeless(QWidget* w)
{
    if (!w)
        return;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMainWindow* main = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(top); m && !main)
            main = m;
    auto* area = main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
    if (main && qobject_cast<QDialog*>(w)) {
        w->setParent(main, w->windowFlags() | Qt::Dialog);
    } else if (area) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A window that closes itself takes its frame with it.
        QObject::connect(w, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
        sub->show();
    }
    w->show();
}

} // namespace contracts
