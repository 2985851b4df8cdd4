/*
 * Registers a second group of master windows, pairing each class with its registry name. Code that
 * opens a window by name depends on these strings, so a renamed one must change there too.
 */
#include "OtherMasterWindows.h"

#include "core/WindowRegistry.h"
#include "masters/company/frmCMast.h"
#include "masters/place/frmPlaceMaster.h"
#include "masters/plantstock/frmPlanOpStk.h"
#include "masters/quarry/frmQMast.h"
#include "masters/vehicle/VehicleMasters.h"

void registerOtherMasterWindows()
{
    WindowRegistry::add<frmCMast>("frmCMast");
    WindowRegistry::add<frmQMast>("frmQMast");
    WindowRegistry::add<frmVehicleMast>("frmVehicleMast");
    WindowRegistry::add<frmVehicleMastIn>("frmVehicleMastIn");
    WindowRegistry::add<frmPlaceMaster>("frmPlaceMaster");
    WindowRegistry::add<frmPlanOpStk>("frmPlanOpStk");
}
