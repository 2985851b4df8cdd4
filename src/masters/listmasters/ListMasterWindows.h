#pragma once
// Registers the list masters (frmDistMast, frmTalukaMast, frmDcAppMast,
// frmSSPMast), the bill terms (frmTerms) and the group code help window
// (frmGrhelp) with the window registry. The program calls this once at
// start-up.
void registerListMasterWindows();
