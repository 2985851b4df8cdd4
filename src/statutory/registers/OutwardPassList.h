#pragma once
// The date-wise list of a quarry's outward royalty passes ("ROYL" rows of
// `royal`) with each pass's sales rate, from the party's rate list (tax
// added) or the material master, then the period's difference ton and a
// total row. One query: the names and both rates come with the passes.
#include "reports/framework/ReportTable.h"

#include <QDate>
#include <QString>

class Connection;

namespace statutory {

struct OutwardPassRun {
    QDate from, to;
    qint64 quarry = 0;      // mcode; 0 (no quarry chosen) lists the rows of code 0
    bool partyRate = false; // "Rate From Party Wise"
};

// Eleven columns: Sr. No., date, party, "Blacktrap", material, pass, vehicle,
// place, tons, sales rate, remark.
bool buildOutwardPassList(Connection& cn, const OutwardPassRun& run, reports::ReportTable& out, QString* error);

} // namespace statutory
