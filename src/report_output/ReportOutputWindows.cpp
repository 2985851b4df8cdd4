/*
 * Connects the report output to the core: its windows go into the registry by name, some through
 * their own register functions, and its record list writer goes to the contracts.
 */
#include "ReportOutputWindows.h"

#include "core/WindowRegistry.h"
#include "core/contracts/RecordListSheet.h"
#include "report_output/export/frmExport.h"
#include "report_output/fontdesign/frmFontDesign.h"
#include "report_output/gridformat/frmGridFormat.h"
#include "report_output/gridprint/frmFlxGridPrint.h"
#include "report_output/preview/frmWinPreview.h"
#include "report_output/printoption/frmPrintOption.h"
#include "report_output/workbook/RecordListExport.h"

void registerReportOutputWindows()
{
    registerExportWindows();
    registerGridFormatWindows();
    WindowRegistry::add<frmWinPreview>("frmWinPreview");
    WindowRegistry::add<frmFontDesign>("frmFontDesign");
    WindowRegistry::add<frmFlxGridPrint>("frmFlxGridPrint");
    registerPrintOptionWindow();
}

// Passes the function itself, so windows below can call the writer without including this module.
void registerReportOutputServices() { contracts::setRecordListWriter(lists::writeRecordListSheet); }
