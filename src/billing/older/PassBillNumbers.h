#pragma once
// Re-processing of the bill numbers the inward royalty passes carry.
//
// A pass keeps the number of a bill that exists (an older bill of document
// code "SALE", or a memo): that bill billed it, and nothing here moves it to
// another bill or clears it. A pass of the period without a number, or with
// a number no bill carries any more, takes the number of the older bill
// that covers it.
//
// What a bill covers: a bill written for one pass (its Chlno holds the pass
// number) covers the pass of that number, account and date alone; any other
// older bill of document code "SALE" covers the passes of its account dated
// within its own period, narrowed to its place and its cash customer when it
// names them. Every bill whose period meets the period re-processed is
// looked at, not only the bills dated in it; only passes dated in the period
// are written. Where two period bills cover one pass, the later number wins;
// a bill written for the pass wins over any period bill. Bills of the
// current column set carry none of these and are passed over.
//
// One transaction, in turn with the bill runs that write Sale (each waits
// for the other); only passes whose number changes are written, so a second
// run over the same period writes nothing.
#include <QDate>
#include <QString>

#include <functional>

class Connection;

namespace olderbills {

struct ReProcessResult {
    bool ok = false;
    int passesChanged = 0;
    QString error; // the database's message when not ok
};

// The passes of the period without a number or with one no bill carries:
// each takes the number of the bill covering it, or none. `written`, when
// given, is told how many of the passes to change are written, of how many.
ReProcessResult ReProcessPassBills(Connection& cn, const QDate& from, const QDate& to,
                                   const std::function<void(qint64 written, qint64 passes)>& written = {});

// The passes of the period whose number no bill carries any more: each
// takes the number of the bill covering it; one no bill covers keeps what
// it has, and a pass without a number stays without. The bill runs per
// place and per cash customer do this inside their own transaction before
// they read the passes.
ReProcessResult ReStampBilledPasses(Connection& cn, const QDate& from, const QDate& to);

} // namespace olderbills
