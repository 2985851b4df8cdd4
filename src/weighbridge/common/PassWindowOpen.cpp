#include "PassWindowOpen.h"

#include "Ui.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace passes {

void showModeless(QWidget* w)
{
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
        sub->show();
    }
    w->show();
}

void openModeless(const QString& name, const QVariantMap& members)
{
    QWidget* w = WindowRegistry::create(name, nullptr);
    if (!w)
        return;
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        w->setProperty(it.key().toUtf8().constData(), it.value());
    showModeless(w);
}

} // namespace passes
