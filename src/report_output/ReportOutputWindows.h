#pragma once
// Registers the report output windows with the window registry.
void registerReportOutputWindows();
// Hands the report output's writers to the windows below it that ask for
// them through the core's contracts: the record list's spreadsheet copy.
void registerReportOutputServices();
