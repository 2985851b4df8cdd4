#pragma once
// The classes of the GST return that the older sales and purchase registers
// can be limited to: B2B (the party has a GST number), B2CL (no GST number,
// bill above 250000) and B2CS (no GST number, bill of 250000 or less), or
// every bill. As the options optAll, optB2B, optB2CL, optB2CS are laid out,
// and the condition on a party's GST number and a bill's amount.
#include "reports/framework/ReportDescription.h"

namespace older_reports {

enum class ReturnClass { All, B2B, B2CL, B2CS };

// The frame of the four options (name "fraClass"), B2B chosen at first;
// `allFirst` puts "All" before the others, else after them.
reports::ControlDef returnClassFrame(bool allFirst);
// The class the run chose in that frame.
ReturnClass returnClassOf(const reports::ReportRun& run, bool allFirst);

// The condition of the class over a document's party key column (the
// party's GST number in pmast; a party the master lacks has none) and its
// amount column (empty for All); the threshold is bound.
SqlCond returnClassCondition(ReturnClass c, const QString& partyKey, const QString& amount);

} // namespace older_reports
