#pragma once
// Server sessions kept between long works (PostgreSQL).
//
// A new server session costs its making (some 20-30 ms) and, in its first
// statements, the server process's first touch of every page it reads: a
// month of passes that a session which has read it before reads in 40 ms
// takes a new one 110 ms. A work's server connections that end sound are
// therefore kept for the next work of the same values (a Detail clicked
// again, the next report): the same databases, and the same session
// settings (the station's server wait and the bounds of SessionBounds, as
// Registry.ini has them when the work begins: a setting changed since means
// a new session). A set is never kept after a cancel (a cancel request
// still on its way would stop the next work's statement) nor with a
// transaction or an error left.
//
// A kept set ends by itself two minutes after it was kept unused (a timer
// of the application's thread), when the station changes its company or
// year (letKeptSessionsGo), and at the program's end.
//
// A kept set belongs to no thread: the work that takes it takes its
// connections to its own thread (Connection::takeToThisThread) and sets its
// stop on them (Connection::setWorkStop) before any other call, and lets
// them go when it keeps them again.
//
// A session is kept as a new one would start the next work: reset whole
// (Connection::resetSession: whatever the work changed or left in it goes,
// its settings, advisory locks, cursors, LISTENs, temporary tables), its
// bounds given again, then marked as kept.
//
// The server knows a kept session from a working one: while kept, a session
// holds the program's kept mark (a shared advisory lock of its database);
// a work that takes it lets the mark go as it passes a gate (another shared
// advisory lock, held for that moment only). The removal of a year's
// database ends the kept sessions of every station on it (endKeptSessionsOn):
// it holds the gate alone, so that no kept session turns into a working one
// meanwhile, and ends the sessions that hold the mark. A session a work
// uses holds no mark and is never ended; nor is a session of another server
// login.
#include "platform/Connection.h"

#include <memory>

class WorkStop;

namespace work {

// A work's connections to the program's year and main databases (one
// connection when the two are one database), with the values they were
// opened with.
struct WorkConnections {
    ConnectionParams year, main;
    bool oneDatabase = true;
    QString settings; // the session settings they were opened with (Connection::sessionSettings)
    std::unique_ptr<Connection> yearCn = std::make_unique<Connection>();
    std::unique_ptr<Connection> mainCn = std::make_unique<Connection>();
    qint64 keptAtMs = 0;
};

// A kept set of these values and session settings, sound and taken by this
// thread for the work of that stop (the stop set on its connections before
// their first statement, its kept mark let go); else null (none, or the
// work was stopped meanwhile).
std::unique_ptr<WorkConnections> takeKept(const ConnectionParams& year, const ConnectionParams& main, bool oneDatabase,
                                          const QString& settings, WorkStop& stop);
// The work's connections kept when they end sound (not stopped, not
// `failed`), made as new sessions first; else closed here. The stop is
// taken off them either way.
void keepOrClose(std::unique_ptr<WorkConnections> set, WorkStop& stop, bool failed);
// Every kept set is closed now; `forGood`: nothing is kept from now on
// (the program ends).
void closeAllKept(bool forGood);
// The kept sets end with the program, before its connections' registry
// does (once, whatever the number of calls).
void closeKeptAtTheEnd();

// PostgreSQL, before the database `there` is open on is dropped: the kept
// sessions of every station on that database (of the same server login),
// `there`'s own excepted, are ended; a session a work uses is not. False
// (the connection's error kept) when the gate could not be held.
bool endKeptSessionsOn(Connection& there);

// Tests: how long a set is kept unused (milliseconds; 0: the program's own
// two minutes).
void keepSetsFor(qint64 ms);

} // namespace work
