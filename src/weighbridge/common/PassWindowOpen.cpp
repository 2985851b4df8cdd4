/*
 * Opens registry windows by name: the user's rights there are looked up first and passed to the
 * creation, and a null result shows nothing.
 */
#include "PassWindowOpen.h"

#include "core/WindowRegistry.h"
#include "core/contracts/Contract.h"
#include "core/contracts/WindowRights.h"
#include "platform/Ui.h"

namespace passes {

void showModeless(QWidget* w) { contracts::showModeless(w); }

void openModeless(const QString& name)
{
    const contracts::OpenRecordRequest own = contracts::rightsOfWindow(name);
    if (QWidget* w = contracts::create(name, contracts::EntryRightsRequest{own.rights, own.moduleId}, nullptr))
        showModeless(w);
}

} // namespace passes
