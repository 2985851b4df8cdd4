#pragma once
// The application core's windows that no menu opens: the splash and repair
// windows, the message window and the dashboard.
void registerMiscCoreWindows();
