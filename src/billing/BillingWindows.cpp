#include "BillingWindows.h"

#include "WindowRegistry.h"
#include "windows/frmBillGenCarting.h"
#include "windows/frmCashBillGen.h"
#include "windows/frmBillGeneration.h"
#include "windows/frmCSale.h"
#include "windows/frmReNumVoucher.h"
#include "windows/frmReProcessSales.h"
#include "windows/frmBillGenerationCASH.h"
#include "windows/frmBillGenerationPlace.h"
#include "windows/frmSales.h"

void registerBillingWindows()
{
    WindowRegistry::add<frmSales>("frmSales");
    WindowRegistry::add<frmBillGeneration>("frmBillGeneration");
    WindowRegistry::add<frmCSale>("frmCSale");
    WindowRegistry::add<frmReProcessSales>("frmReProcessSales");
    WindowRegistry::add<frmReNumVoucher>("frmReNumVoucher");
    WindowRegistry::add<frmBillGenCarting>("frmBillGenCarting");
    WindowRegistry::add<frmCashBillGen>("frmCashBillGen");
    WindowRegistry::add<frmBillGenerationPlace>("frmBillGenerationPlace");
    WindowRegistry::add<frmBillGenerationCASH>("frmBillGenerationCASH");
    WindowRegistry::registerDocument(QStringLiteral("SALE"), QStringLiteral("frmSales"));
    WindowRegistry::registerDocument(QStringLiteral("CSAL"), QStringLiteral("frmCSale"));
}
