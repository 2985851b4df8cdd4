#include "PassWindowOpen.h"

#include "Ui.h"
#include "WindowRegistry.h"
#include "contracts/Contract.h"


namespace passes {

void showModeless(QWidget* w) { contracts::showModeless(w); }

void openModeless(const QString& name, const contracts::EntryRightsRequest& request)
{
    if (QWidget* w = contracts::create(name, request, nullptr))
        showModeless(w);
}

} // namespace passes
