#pragma once
// The royalty passes of the older pass table day by day: for each date,
// party and material the quantity in brass, in tons and as uplack, all of
// it in brass (one brass is four tons), each party's total of the day, and
// each day's totals with the brass of special and of semi materials.
#include "reports/framework/ReportDescription.h"

namespace reports {

// Filter cmbParty (keyed by pcode; none: every party).
bool buildDatePartyMaterial(const ReportRun& run, ReportTable& out, QString* error);
ReportDescription datePartyMaterialDef();

} // namespace reports
