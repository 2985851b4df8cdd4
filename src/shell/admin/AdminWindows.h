#pragma once
// Registers the administration windows (users and rights, change password,
// the financial-year windows) with the window registry. The program calls
// this once at start-up.
void registerAdminWindows();

class QWidget;
class frmMain;
// The main window that holds the window (its parent chain, else the one top-level
// main window); nullptr when there is none.
frmMain* MainWindowOf(QWidget* w);
