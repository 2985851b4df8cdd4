#include "ReportOutputWindows.h"

#include "WindowRegistry.h"
#include "export/frmExport.h"
#include "fontdesign/frmFontDesign.h"
#include "gridformat/frmGridFormat.h"
#include "gridprint/frmFlxGridPrint.h"
#include "preview/frmWinPreview.h"
#include "printoption/frmPrintOption.h"

void registerReportOutputWindows()
{
    registerExportWindows();
    registerGridFormatWindows();
    WindowRegistry::add<frmWinPreview>("frmWinPreview");
    WindowRegistry::add<frmFontDesign>("frmFontDesign");
    WindowRegistry::add<frmFlxGridPrint>("frmFlxGridPrint");
    registerPrintOptionWindow();
}
