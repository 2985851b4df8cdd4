/*
 * Makes the challan entry window reachable by its name and by document code RCHL.
 */
#include "ChallanWindows.h"

#include "core/WindowRegistry.h"
#include "frmChallanEntryTerminal.h"

void registerChallanWindows()
{
    WindowRegistry::add<frmChallanEntryTerminal>("frmChallanEntryTerminal");
    WindowRegistry::registerDocument(QStringLiteral("RCHL"), QStringLiteral("frmChallanEntryTerminal"));
}
