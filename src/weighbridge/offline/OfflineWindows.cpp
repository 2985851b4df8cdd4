#include "OfflineWindows.h"

#include "WindowRegistry.h"
#include "frmChallanEntryTerminalLocal.h"

void registerOfflineWindows() { WindowRegistry::add<frmChallanEntryTerminalLocal>("frmChallanEntryTerminalLocal"); }
