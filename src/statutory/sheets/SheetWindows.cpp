/*
 * Enters the statutory register and export windows in WindowRegistry, tying a name string to a
 * window class. The strings repeat the class names, so renaming a class does not change its
 * registered name.
 */
#include "SheetWindows.h"

#include "core/WindowRegistry.h"
#include "frmExportSheet.h"
#include "statutory/registers/JFormWindows.h"
#include "statutory/registers/PlantStock.h"
#include "statutory/registers/RoyaltyRegister.h"

void registerStatutorySheetWindows()
{
    WindowRegistry::add<rptOutwardProduction>("rptOutwardProduction");
    WindowRegistry::add<rptOutwardChallan>("rptOutwardChallan");
    WindowRegistry::add<frmExportSheet>("frmExportSheet");
    WindowRegistry::add<rptRoyaltiPatrak>("rptRoyaltiPatrak");
    WindowRegistry::add<rptPlantStockStatement>("rptPlantStockStatement");
}
