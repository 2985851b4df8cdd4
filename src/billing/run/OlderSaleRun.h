#pragma once
// Bills of the older column set of Sale, generated from the royalty passes
// of royal: where they are written (Sale and iled, the passes marked by
// BILLNO, the bill posted as SALE), how a series of them is numbered, and
// the totals and GST slots of such a bill's header.
#include "older/OlderNumbers.h"
#include "run/BillRun.h"
#include "tax/SummaryBill.h"

#include <QString>

class Connection;

namespace billrun {

Target OlderSaleTarget();

// The bill book of a number: the digits after its first character divided
// by 100, whole part, plus one (1 to 99 book 1, 100 to 199 book 2).
int BillBookOf(const QString& number);

// Numbers a run of one series: the first bill takes a typed number when it
// is free (a taken one refuses the run), a proposed one gives way to the
// next number of the series as it stands once the other stations' bills are
// in; every later bill takes the next number. With withBook, BillBookNo
// goes with each number.
Numbering SeriesNumbering(const older::NumberSeries& series, const QString& firstNumber, bool numberProposed,
                          bool withBook);

// The header's totals and its five GST slots (vaton, vatp, vata, avatp,
// avata 1 to 5: SGST and CGST within the state, IGST otherwise). A GST
// master of more than five rates cannot be kept in the slots: refused.
bool OlderSaleTotals(const billtax::SummaryTotals& t, const billtax::SummaryTotalsInput& in, bool intraState,
                     RowValues* out, Refusal* refusal);

} // namespace billrun
