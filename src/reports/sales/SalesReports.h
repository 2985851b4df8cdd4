#pragma once
// The descriptions of the sales report windows: daily sales with tax, the
// GST sales register, the party, material and rate summary, and the two
// sales statements (vertical and horizontal) with their rate correction.
#include "reports/framework/ReportDescription.h"

namespace reports {

ReportDescription dailySalesDef();       // rptDailySalesWithTax
ReportDescription gstRegisterDef();      // rptSalesTaxRegisterGST
ReportDescription partyItemRateDef();    // rptPartyItemWiseSumm

bool buildDailySales(const ReportRun& run, ReportTable& out, QString* error);
bool buildGstRegister(const ReportRun& run, ReportTable& out, QString* error);
bool buildPartyItemRate(const ReportRun& run, ReportTable& out, QString* error);

} // namespace reports
