#pragma once
// A delivery challan is on one bill line or on none. A line names its
// challan by D.C. number and date (rpno, RpDate, as bill generation copies
// them); the challan carries the number of the bill it is on
// (RoyaltyPass.InvoiceNo, "-" when on none). Whenever the entry window
// writes a bill, the marks are set again from its lines, in the save's
// transaction, so a line deleted frees its challan and a line typed for a
// challan takes it.
#include "SaleBillStore.h"

class Connection;

namespace sales {

// Ties the year's challans to the bill's lines. A line with a D.C. number
// takes a challan of the bill's party of that pass number (and of the
// line's date, when it holds one): one this bill carried already (under
// oldNumber or its number), else an unbilled one. The challans the bill
// carried that no line takes any longer, those of another party when its
// party changed among them (told in the change's notice), are unbilled
// again. Refused when a line names a challan of the party that another
// bill carries, or two lines name one challan. A line whose D.C. number is
// no challan's stays plain text.
BillChange TieChallans(Connection& cn, const SaleBillRow& bill, const QString& oldNumber);

// The notice of challans of another party a rewrite left without a bill.
QString OtherPartyChallansFreedMessage(int challans);

} // namespace sales
