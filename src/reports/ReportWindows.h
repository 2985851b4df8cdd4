#pragma once
// Registers the report windows of the registers, statements and summaries.
void registerReportWindows();
