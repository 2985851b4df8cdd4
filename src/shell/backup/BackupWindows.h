#pragma once
// Registers the backup settings window (frmAutoBackup, opened by the main
// window's "Backup Scheduler" item) with the window registry. The program
// calls this once at start-up.
void registerBackupWindows();
