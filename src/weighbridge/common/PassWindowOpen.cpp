#include "PassWindowOpen.h"

#include "Ui.h"
#include "WindowRegistry.h"
#include "contracts/Contract.h"

#include <QPointer>

namespace passes {

void showModeless(QWidget* w) { contracts::showModeless(w); }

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
