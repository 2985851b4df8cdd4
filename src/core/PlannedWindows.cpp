#include "PlannedWindows.h"

#include "WindowRegistry.h"

void describePlannedWindows()
{
    static const struct {
        const char* name;
        const char* words;
    } planned[] = {
        {"frmReNumVoucher", "Voucher Renumbering"},
        {"frmReProcessSales", "Re-Process Sales Bill"},
        // Registered with the sales bills; its words stay for a main window
        // built without them.
        {"frmSales", "Sales Bill Entry"},
        {"rptLedger", "Ledger"},
        {"rptOutwardChallan", "J-Form Javak Register"},
        {"rptOutwardProduction", "J-Form Avak Register"},
        {"rptPlantStockStatement", "Plant Wise Stock Statement"},
        {"rptSalesStatementPlaceWise", "Place Wise Sales Statement"},
    };
    for (const auto& w : planned)
        WindowRegistry::describe(QLatin1String(w.name), QLatin1String(w.words));
}
