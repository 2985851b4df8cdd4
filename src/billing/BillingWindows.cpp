/*
 * Ties the names of the sales bill windows to their classes in the window registry, and two
 * document codes to the windows that open for them.
 */
#include "BillingWindows.h"

#include "billing/windows/frmBillGenCarting.h"
#include "billing/windows/frmBillGeneration.h"
#include "billing/windows/frmBillGenerationCASH.h"
#include "billing/windows/frmBillGenerationPlace.h"
#include "billing/windows/frmCSale.h"
#include "billing/windows/frmCashBillGen.h"
#include "billing/windows/frmReNumVoucher.h"
#include "billing/windows/frmReProcessSales.h"
#include "billing/windows/frmSales.h"
#include "core/WindowRegistry.h"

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
    // A document code is bound to a window name, not to a class, so the text must match a name
    // registered above: CSAL leads to frmCSale. Renaming a window means changing both lines.
    WindowRegistry::registerDocument(QStringLiteral("SALE"), QStringLiteral("frmSales"));
    WindowRegistry::registerDocument(QStringLiteral("CSAL"), QStringLiteral("frmCSale"));
}
