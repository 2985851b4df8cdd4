#include "Registration.h"

#include "billing/BillingWindows.h"
#include "core/WindowRegistry.h"
#include "invoicing/bills/InvoiceWindows.h"
#include "masters/MasterWindows.h"
#include "masters/OtherMasterWindows.h"
#include "masters/listmasters/ListMasterWindows.h"
#include "masters/lists/ListWindows.h"
#include "older_reports/sales/OlderSalesWindows.h"
#include "older_reports/stock/OlderStockWindows.h"
#include "older_reports/summaries/OlderSummaryWindows.h"
#include "report_output/ReportOutputWindows.h"
#include "reports/ReportWindows.h"
#include "shell/admin/AdminWindows.h"
#include "shell/backup/BackupWindows.h"
#include "shell/login/CoreWindows.h"
#include "shell/utility/MiscWindows.h"
#include "statutory/forms/ReturnWindows.h"
#include "statutory/quarrybooks/QuarryBookWindows.h"
#include "statutory/sheets/SheetWindows.h"
#include "weighbridge/challan/ChallanWindows.h"
#include "weighbridge/import/frmImportQuarryDataFromWeight.h"
#include "weighbridge/inward/InwardWindows.h"
#include "weighbridge/offline/OfflineWindows.h"
#include "weighbridge/settings/frmMsCommPW.h"
#include "weight_slips/WeightSlipWindows.h"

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

    // Report output, and its writers that the record list asks for
    registerReportOutputWindows();
    registerReportOutputServices();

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
