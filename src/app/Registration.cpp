#include "Registration.h"


#include "MasterWindows.h"
#include "OtherMasterWindows.h"
#include "WindowRegistry.h"
#include "admin/AdminWindows.h"
#include "backup/BackupWindows.h"
#include "listmasters/ListMasterWindows.h"
#include "login/CoreWindows.h"
#include "lists/ListWindows.h"
#include "misc/MiscWindows.h"
#include "settings/frmMsCommPW.h"
#include "challan/ChallanWindows.h"
#include "offline/OfflineWindows.h"
#include "ReportOutputWindows.h"
#include "ReportWindows.h"
#include "WeightSlipWindows.h"
#include "inward/InwardWindows.h"
#include "bills/InvoiceWindows.h"
#include "import/frmImportQuarryDataFromWeight.h"
#include "BillingWindows.h"
#include "forms/ReturnWindows.h"
#include "quarrybooks/QuarryBookWindows.h"
#include "sheets/SheetWindows.h"
#include "sales/OlderSalesWindows.h"
#include "stock/OlderStockWindows.h"
#include "summaries/OlderSummaryWindows.h"

void RegisterAllWindows()
{
    // Core windows opened by name
    registerCoreWindows();
    registerAdminWindows();
    registerBackupWindows();
    registerMiscCoreWindows();

    // Record lists and lookups
    registerListWindows();

    // List masters, bill terms and group code help
    registerListMasterWindows();

    // Party, material, state and tax masters; the login's local copy
    registerMasterWindows();

    // Company, quarry, vehicle, place and plant opening stock masters
    registerOtherMasterWindows();

    // Weighbridge
    WindowRegistry::add<frmMsCommPW>("frmMsCommPW");
    registerChallanWindows();
    registerOfflineWindows();
    registerInwardWindows();
    registerImportWindows();

    // Report output
    registerReportOutputWindows();

    // Weight slips
    registerWeightSlipWindows();

    // Sales bills
    registerBillingWindows();

    // Registers and statements
    registerReportWindows();

    // Mining returns
    registerReturnWindows();
    registerQuarryBookWindows();
    // Mining returns: registers and workbooks
    registerStatutorySheetWindows();
    // Older-schema summaries
    registerOlderSummaryWindows();

    // Reports over the older sales and purchase bills
    registerOlderSalesWindows();
    // Older-schema reports: mines stock statement, carting reports
    registerOlderStockWindows();

    // Drill-down targets not registered by their own subsystems
    WindowRegistry::registerDocument(QStringLiteral("OPBL"), QStringLiteral("frmPMast"));

    // Invoice printing
    registerInvoiceWindows();
}
