#pragma once
// The pieces of work a clerk starts that may hold a window: each driven in
// its window on the logged-in year as the clerk drives it, its lines added
// to the table (the time it took and the longest wait of the window's event
// loop). A case that fails says why on stderr and answers false.
#include "Watch.h"

#include <QList>
#include <QString>

#include <functional>

namespace bench {

struct WaitCase {
    QString name;
    std::function<bool(QList<WaitLine>* out)> run;
};

// Every case, in the order printed.
QList<WaitCase> waitCases();

// A challan saved while its server process is silent (SilentServer.cpp).
bool silentServerSave(QList<WaitLine>* out);
// The year's record list closed, and a year's Detail cancelled, while the
// server is silent, and a year's Detail cancelled while its own server
// process is stopped (SilentServer.cpp).
bool silentServerClose(QList<WaitLine>* out);

// The exit question answered while a bill run works: the time from Yes to
// the end of a program of its own, and the boxes shown after it
// (ExitQuestion.cpp).
bool exitQuestion(QList<WaitLine>* out);
// That program's part (bench_waits --exit-child): the run, the question,
// the program's end. Its exit code.
int exitQuestionChild();
// The year's record list printed (to its print window) and exported, and
// an export cancelled (ListCases.cpp).
bool recordList(QList<WaitLine>* out);
// Get Billing Party Name over the year (ListCases.cpp).
bool billingParties(QList<WaitLine>* out);
// The lists of the other bill runs read when the to-date is left (ListCases.cpp).
bool partyLists(QList<WaitLine>* out);

} // namespace bench
