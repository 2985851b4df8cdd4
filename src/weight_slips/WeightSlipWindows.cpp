#include "WeightSlipWindows.h"

#include "SlipPrintDialog.h"
#include "WindowRegistry.h"

using namespace slips;

void registerWeightSlipWindows()
{
    for (const SlipProfile* profile : {&frmWtPrintProfile(), &frmWtPrintLocalProfile()})
        WindowRegistry::registerWindow(QLatin1String(profile->dialog), [profile](QWidget* parent) -> QWidget* {
            return new SlipPrintDialog(*profile, parent);
        });
}
