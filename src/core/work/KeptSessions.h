#pragma once
// Server sessions kept between long works (PostgreSQL).
//
// A new server session costs its making (some 20-30 ms) and, in its first
// statements, the server process's first touch of every page it reads: a
// month of passes that a session which has read it before reads in 40 ms
// takes a new one 110 ms. A work's server connections that end sound are
// therefore kept for the next work of the same values (a Detail clicked
// again, the next report); a set not used for two minutes is closed when
// another work begins or ends, and every set at the program's end. A set is
// never kept after a cancel (a cancel request still on its way would stop
// the next work's statement) nor with a transaction or an error left.
//
// A kept set belongs to no thread: the work that takes it takes its
// connections to its own thread (Connection::takeToThisThread) before any
// other call, and lets them go when it keeps them again.
#include "platform/Connection.h"

#include <memory>

namespace work {

// A work's connections to the program's year and main databases (one
// connection when the two are one database), with the values they were
// opened with.
struct WorkConnections {
    ConnectionParams year, main;
    bool oneDatabase = true;
    std::unique_ptr<Connection> yearCn = std::make_unique<Connection>();
    std::unique_ptr<Connection> mainCn = std::make_unique<Connection>();
    qint64 keptAtMs = 0;
};

// A kept set of these values, sound and taken by this thread; else null.
std::unique_ptr<WorkConnections> takeKept(const ConnectionParams& year, const ConnectionParams& main, bool oneDatabase);
// The work's connections kept when they end sound, else closed here.
void keepOrClose(std::unique_ptr<WorkConnections> set, bool cancelled);
// Every kept set is closed now; `forGood`: nothing is kept from now on
// (the program ends).
void closeAllKept(bool forGood);
// The kept sets end with the program, before its connections' registry
// does (once, whatever the number of calls).
void closeKeptAtTheEnd();

} // namespace work
