#include "SheetWindows.h"

#include "WindowRegistry.h"
#include "frmExportSheet.h"
#include "registers/JFormWindows.h"

void registerStatutorySheetWindows()
{
    WindowRegistry::add<rptOutwardProduction>("rptOutwardProduction");
    WindowRegistry::add<rptOutwardChallan>("rptOutwardChallan");
    WindowRegistry::add<frmExportSheet>("frmExportSheet");
}
