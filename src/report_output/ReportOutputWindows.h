#pragma once
// Registers the report output windows with the window registry.
void registerReportOutputWindows();
