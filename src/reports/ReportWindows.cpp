#include "ReportWindows.h"

#include "WindowRegistry.h"
#include "registers/RegisterWindows.h"
#include "statements/StatementWindows.h"
#include "summaries/SummaryWindows.h"

void registerReportWindows()
{
    WindowRegistry::add<rptChlnRegDetail>("rptChlnRegDetail");
    WindowRegistry::add<rptChlnRegDetailM>("rptChlnRegDetailM");
    WindowRegistry::add<rptRpGeneralRegister>("rptRpGeneralRegister");
    WindowRegistry::add<rptRpGeneralRegisterM>("rptRpGeneralRegisterM");
    WindowRegistry::add<rptWeightBridgeStatement>("rptWeightBridgeStatement");
    WindowRegistry::add<rptWeightBridgeStatementLocal>("rptWeightBridgeStatementLocal");
    WindowRegistry::add<rptDateAndVhlWisePurc>("rptDateAndVhlWisePurc");
    WindowRegistry::add<rptDateAndItemWiseSales>("rptDateAndItemWiseSales");
    WindowRegistry::add<rptPartyAndItemWiseSummary>("rptPartyAndItemWiseSummary");
}
