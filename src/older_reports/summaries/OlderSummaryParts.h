#pragma once
// What the summaries over the older pass table share: the period and the
// carting condition on an alias of royal, the party list of a period, and
// the failed read.
#include "reports/framework/ReportDescription.h"

class Connection;

namespace reports::oldersum {

// alias.Date between the run's days, bound.
SqlCond periodOf(const ReportRun& run, const QString& alias);
// " AND alias.OnlyCarting = 0" for a company that also carts (business
// type "B"): its carting-only passes are no sales; "" for any other.
QString salesOnly(const ReportRun& run, const QString& alias);
// The texts and keys of the parties (pname, pcode) of a fill query.
QString partyKey();
// A read that failed: its error handed on.
bool readFailed(const Connection& cn, QString* error);

} // namespace reports::oldersum
