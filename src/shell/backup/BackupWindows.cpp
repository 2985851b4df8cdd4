/*
 * Ties the name frmAutoBackup to a factory that makes the window on request.
 */
#include "BackupWindows.h"

#include "core/WindowRegistry.h"
#include "frmAutoBackup.h"

void registerBackupWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("frmAutoBackup"),
                                   [](QWidget* parent) -> QWidget* { return new frmAutoBackup(parent); });
}
