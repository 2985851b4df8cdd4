/*
 * Hands WindowRegistry plain words for a fixed table of window names, one describe() call per row;
 * it registers no window itself.
 */
#include "PlannedWindows.h"

#include "WindowRegistry.h"

void describePlannedWindows()
{
    // The texts go through QLatin1String, which reads each byte as one character, so names and
    // words must stay plain ASCII or Latin-1. The literals last for the whole run, so the registry
    // may be called at any time.
    static const struct {
        const char* name;
        const char* words;
    } planned[] = {
        {"frmCashBillGen", "Cash Bill Generation"},
        {"frmReNumVoucher", "Voucher Renumbering"},
        {"frmReProcessSales", "Re-Process Sales Bill"},
        // Registered with the sales bills; its words stay for a main window
        // built without them.
        {"frmSales", "Sales Bill Entry"},
        {"rptDailySalesWithTax", "Sales Report With Item Details"},
        {"rptLedger", "Ledger"},
        {"rptOutwardChallan", "J-Form Javak Register"},
        {"rptOutwardProduction", "J-Form Avak Register"},
        {"rptPartyItemWiseSumm", "Sales Summary (Item)"},
        {"rptPlantStockStatement", "Plant Wise Stock Statement"},
        {"rptSalesStatement", "Sales Statement (Vertical)"},
        {"rptSalesStatementHorizantal", "Sales Statement (Horizontal)"},
        {"rptSalesStatementPlaceWise", "Place Wise Sales Statement"},
        {"rptSalesTaxRegisterGST", "Sales Register-GST"},
    };
    for (const auto& w : planned)
        WindowRegistry::describe(QLatin1String(w.name), QLatin1String(w.words));
}
