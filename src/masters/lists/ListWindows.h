#pragma once
// Registers the record list, lookup and alignment windows with the window
// registry under their names (frmView, frmViewRoyal, frmGrid, frmNHelpOffline,
// frmNHelp, frmNHelp2, frmHelp). The program calls this once at start-up.
void registerListWindows();
