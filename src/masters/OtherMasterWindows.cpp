#include "OtherMasterWindows.h"

#include "WindowRegistry.h"
#include "company/frmCMast.h"
#include "place/frmPlaceMaster.h"
#include "plantstock/frmPlanOpStk.h"
#include "quarry/frmQMast.h"
#include "vehicle/VehicleMasters.h"

namespace {
template <class W>
void add(const char* name)
{
    WindowRegistry::registerWindow(QLatin1String(name), [](QWidget* parent) -> QWidget* { return new W(parent); });
}
} // namespace

void registerOtherMasterWindows()
{
    add<frmCMast>("frmCMast");
    add<frmQMast>("frmQMast");
    add<frmVehicleMast>("frmVehicleMast");
    add<frmVehicleMastIn>("frmVehicleMastIn");
    add<frmPlaceMaster>("frmPlaceMaster");
    add<frmPlanOpStk>("frmPlanOpStk");
}
