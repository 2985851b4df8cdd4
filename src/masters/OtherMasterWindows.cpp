#include "OtherMasterWindows.h"

#include "WindowRegistry.h"
#include "company/frmCMast.h"
#include "place/frmPlaceMaster.h"
#include "plantstock/frmPlanOpStk.h"
#include "quarry/frmQMast.h"
#include "vehicle/VehicleMasters.h"

void registerOtherMasterWindows()
{
    WindowRegistry::add<frmCMast>("frmCMast");
    WindowRegistry::add<frmQMast>("frmQMast");
    WindowRegistry::add<frmVehicleMast>("frmVehicleMast");
    WindowRegistry::add<frmVehicleMastIn>("frmVehicleMastIn");
    WindowRegistry::add<frmPlaceMaster>("frmPlaceMaster");
    WindowRegistry::add<frmPlanOpStk>("frmPlanOpStk");
}
