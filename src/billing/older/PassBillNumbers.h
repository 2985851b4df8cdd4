#pragma once
// Re-processing of the bill numbers the inward royalty passes carry: every
// pass of a period gets the number of the older bill that covers it, and
// the passes of the period no bill covers are cleared.
//
// What a bill covers: a bill written for one pass (its Chlno holds the pass
// number) covers the pass of that number, account and date alone; any other
// older bill of document code "SALE" covers the passes of its account dated
// within its own period, narrowed to its place and its cash customer when it
// names them. Where two period bills cover one pass, the later number wins;
// a bill written for the pass wins over any period bill. Bills of the
// current column set carry none of these and are passed over.
//
// One transaction; only passes whose number changes are written, so a
// second run over the same period writes nothing.
#include <QDate>
#include <QString>

class Connection;

namespace olderbills {

struct ReProcessResult {
    bool ok = false;
    int passesChanged = 0;
    QString error; // the database's message when not ok
};

ReProcessResult ReProcessPassBills(Connection& cn, const QDate& from, const QDate& to);

// The same for the passes that carry a number already: each takes the number
// of the bill that covers it; a pass without a number, or one no bill
// covers, is left as it is. The bill runs per place and per cash customer
// do this inside their own transaction before they read the passes.
ReProcessResult ReStampBilledPasses(Connection& cn, const QDate& from, const QDate& to);

} // namespace olderbills
