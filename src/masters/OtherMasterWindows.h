#pragma once
// Registers the company, quarry, vehicle, place and plant opening stock
// masters (frmCMast, frmQMast, frmVehicleMast, frmVehicleMastIn,
// frmPlaceMaster, frmPlanOpStk) with the window registry. The program calls
// this once at start-up.
void registerOtherMasterWindows();
