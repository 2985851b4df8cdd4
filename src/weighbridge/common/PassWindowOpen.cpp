#include "PassWindowOpen.h"

#include "Ui.h"
#include "WindowRegistry.h"
#include "handover/Handover.h"

#include <QPointer>

namespace passes {

void showModeless(QWidget* w) { handover::showModeless(w); }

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
