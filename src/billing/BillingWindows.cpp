#include "BillingWindows.h"

#include "WindowRegistry.h"
#include "windows/frmBillGenCarting.h"
#include "windows/frmCashBillGen.h"
#include "windows/frmBillGeneration.h"
#include "windows/frmBillGenerationCASH.h"
#include "windows/frmBillGenerationPlace.h"
#include "windows/frmSales.h"

void registerBillingWindows()
{
    WindowRegistry::add<frmSales>("frmSales");
    WindowRegistry::add<frmBillGeneration>("frmBillGeneration");
    WindowRegistry::add<frmBillGenCarting>("frmBillGenCarting");
    WindowRegistry::add<frmCashBillGen>("frmCashBillGen");
    WindowRegistry::add<frmBillGenerationPlace>("frmBillGenerationPlace");
    WindowRegistry::add<frmBillGenerationCASH>("frmBillGenerationCASH");
    WindowRegistry::registerDocument(QStringLiteral("SALE"), QStringLiteral("frmSales"));
}
