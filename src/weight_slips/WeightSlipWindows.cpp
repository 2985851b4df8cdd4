#include "WeightSlipWindows.h"

#include "SlipPrintDialog.h"
#include "core/WindowRegistry.h"

using namespace slips;

// The members a window of the system opens. The roll-printer, loader and
// estimate dialogs and the stationery designer have no opener: they are
// built, and reached by their classes alone.
void registerWeightSlipWindows()
{
    for (const SlipProfile* profile : {&frmWtPrintProfile(), &frmWtPrintLocalProfile(), &frmWtPrintFormat2Profile(),
                                       &frmWtPrintFormat3Profile(), &frmWtPrintCountiProfile()})
        WindowRegistry::registerWindow(QLatin1String(profile->dialog), [profile](QWidget* parent) -> QWidget* {
            return new SlipPrintDialog(*profile, parent);
        });
}
