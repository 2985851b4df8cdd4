#pragma once
// Registers the offline challan window by name.
void registerOfflineWindows();
