/*
 * Ties the window class to the name string it is looked up by.
 */
#include "OfflineWindows.h"

#include "core/WindowRegistry.h"
#include "frmChallanEntryTerminalLocal.h"

void registerOfflineWindows() { WindowRegistry::add<frmChallanEntryTerminalLocal>("frmChallanEntryTerminalLocal"); }
