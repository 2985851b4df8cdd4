#pragma once
// Registers the challan entry window by name and as the window of its
// document code.
void registerChallanWindows();
