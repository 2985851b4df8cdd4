#pragma once
// Registers the slip print dialogs with the window registry.
void registerWeightSlipWindows();
