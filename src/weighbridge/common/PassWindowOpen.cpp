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

bool showSlipDialog(QWidget* parent, const QString& dialogName, const SlipMembers& m)
{
    QPointer<QWidget> dlg = WindowRegistry::create(dialogName, parent);
    if (!dlg)
        return false;
    dlg->setProperty("PrintingName", m.printingName);
    dlg->setProperty("FileName", QStringLiteral("RoyaltyPass"));
    dlg->setProperty("BillType", m.billType);
    dlg->setProperty("xDbc", m.dbc);
    dlg->setProperty("strFltr", m.filter);
    dlg->setProperty("InvString", m.invString);
    Ui::showModal(dlg);
    if (dlg)
        delete dlg.data();
    return true;
}

} // namespace passes
