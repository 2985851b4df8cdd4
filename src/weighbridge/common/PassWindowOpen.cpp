#include "PassWindowOpen.h"

#include "core/WindowRegistry.h"
#include "core/contracts/Contract.h"
#include "platform/Ui.h"

namespace passes {

void showModeless(QWidget* w) { contracts::showModeless(w); }

void openModeless(const QString& name, const contracts::EntryRightsRequest& request)
{
    if (QWidget* w = contracts::create(name, request, nullptr))
        showModeless(w);
}

} // namespace passes
