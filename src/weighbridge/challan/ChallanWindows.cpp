#include "ChallanWindows.h"

#include "WindowRegistry.h"
#include "frmChallanEntryTerminal.h"

void registerChallanWindows()
{
    WindowRegistry::add<frmChallanEntryTerminal>("frmChallanEntryTerminal");
    WindowRegistry::registerDocument(QStringLiteral("RCHL"), QStringLiteral("frmChallanEntryTerminal"));
}
