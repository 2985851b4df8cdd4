#pragma once
// Registers the core's own windows that others open by name
// (frmSoftwarePassWardChange, opened by the login) with the window registry.
// The program calls this once at start-up.
void registerCoreWindows();
