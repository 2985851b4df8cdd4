#include "ReportOutputWindows.h"

#include "WindowRegistry.h"
#include "export/frmExport.h"
#include "preview/frmWinPreview.h"

void registerReportOutputWindows()
{
    registerExportWindows();
    WindowRegistry::add<frmWinPreview>("frmWinPreview");
}
