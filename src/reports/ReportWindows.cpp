/*
 * Ties each report window type to a text name in WindowRegistry, then hands over to
 * registerSalesReportWindows for further ones.
 */
#include "ReportWindows.h"

#include "core/WindowRegistry.h"
#include "reports/registers/RegisterWindows.h"
#include "reports/sales/SalesWindows.h"
#include "reports/statements/StatementWindows.h"
#include "reports/summaries/SummaryWindows.h"

void registerReportWindows()
{
    // Type and name are given separately and the compiler does not check that they agree, so
    // renaming a class leaves its registered name unchanged.
    WindowRegistry::add<rptChlnRegDetail>("rptChlnRegDetail");
    WindowRegistry::add<rptChlnRegDetailM>("rptChlnRegDetailM");
    WindowRegistry::add<rptRpGeneralRegister>("rptRpGeneralRegister");
    WindowRegistry::add<rptRpGeneralRegisterM>("rptRpGeneralRegisterM");
    WindowRegistry::add<rptWeightBridgeStatement>("rptWeightBridgeStatement");
    WindowRegistry::add<rptWeightBridgeStatementLocal>("rptWeightBridgeStatementLocal");
    WindowRegistry::add<rptDateAndVhlWisePurc>("rptDateAndVhlWisePurc");
    WindowRegistry::add<rptDateAndItemWiseSales>("rptDateAndItemWiseSales");
    WindowRegistry::add<rptPartyAndItemWiseSummary>("rptPartyAndItemWiseSummary");
    registerSalesReportWindows();
}
