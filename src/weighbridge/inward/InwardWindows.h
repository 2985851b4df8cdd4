#pragma once
// Registers the inward royalty-pass window under its name (frmNewProduction)
// and as the window of document code ROYL. The program calls this once at
// start-up.
void registerInwardWindows();
