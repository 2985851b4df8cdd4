#pragma once
// Registers the statutory registers and the return-sheet windows by name.
void registerStatutorySheetWindows();
