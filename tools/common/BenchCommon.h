#pragma once
// What the benchmark programs share: the PostgreSQL server they measure on,
// as ./test.sh names it (QO_PG_HOST, QO_PG_PORT, QO_PG_USER), and a data
// folder filled by the data generator that is built beside them.
#include "platform/Connection.h"

#include <QString>

#include <functional>

class QCommandLineParser;

namespace bench {

// The offscreen platform's notes on every window shown are no news to a
// benchmark: they are left out of its output; other messages are printed.
void quietWindowNotes();
// Before the QApplication of a benchmark that shows windows: the heap as
// the program keeps it, the time zone read once as the program reads it, the
// offscreen platform unless one is named, and
// the platform's notes on every window shown kept off stderr.
void prepareWindowProcess();
// The heap as the program keeps it (HeapSettings::setUp); with
// QO_BENCH_HEAP=fastbins the small blocks set aside as they are freed, as
// the C library does by default, to weigh that setting against its absence.
void setUpHeap();

// True when QO_PG_HOST names a server.
bool pgServerNamed();
// The connection values of that server's database.
ConnectionParams pgServerParams(const QString& database);
// When a server is named: a database of the run's own on it (the prefix and
// this process's id) is created, its name handed to the work, and dropped
// after it. False when it cannot be created (said on stderr) or the work
// fails; true when no server is named.
bool onPgScratchDatabase(const QString& prefix, const std::function<bool(const QString& database)>& work);

// Runs the data generator on the folder: that many weighings, serials going
// on from firstSerial + 1, a new folder's main database under that name
// (empty: the generator's own). True when it finished without error.
bool runDatagen(const QString& home, int weighings, int firstSerial, const QString& database = QString());

// The year database's tables made on the connection; false (said on
// stderr) when they cannot be.
bool createYearTables(Connection& c);

// The shortest of three runs of the work, in milliseconds; *ok turns false
// (and the runs stop) when a run fails.
double bestOfThree(const std::function<bool()>& work, bool* ok);

// The benchmark on every engine: a new SQLite file in a temporary folder,
// and a scratch database (named from the prefix) when a server is named.
// Each is filled by `generate` with `rows` rows, the time it took printed,
// then handed to `measure` with the engine's name. The number of engines
// on which something failed.
int onEveryEngine(const QString& prefix, int rows, const std::function<bool(Connection&, int)>& generate,
                  const std::function<bool(const QString& engine, Connection&)>& measure);

// The options of a benchmark over generated years: --engines LIST (default
// sqlite,postgresql; PostgreSQL only when a server is named), --keep DIR
// and --reuse (the years a run with --keep left, measured as they are).
void addYearOptions(QCommandLineParser& p);

} // namespace bench
