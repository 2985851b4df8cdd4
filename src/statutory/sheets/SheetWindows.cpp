#include "SheetWindows.h"

#include "WindowRegistry.h"
#include "frmExportSheet.h"
#include "registers/JFormWindows.h"
#include "registers/PlantStock.h"
#include "registers/RoyaltyRegister.h"

void registerStatutorySheetWindows()
{
    WindowRegistry::add<rptOutwardProduction>("rptOutwardProduction");
    WindowRegistry::add<rptOutwardChallan>("rptOutwardChallan");
    WindowRegistry::add<frmExportSheet>("frmExportSheet");
    WindowRegistry::add<rptRoyaltiPatrak>("rptRoyaltiPatrak");
    WindowRegistry::add<rptPlantStockStatement>("rptPlantStockStatement");
}
