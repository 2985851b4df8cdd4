#pragma once
// What the benchmark programs share: the PostgreSQL server they measure on,
// as ./test.sh names it (QO_PG_HOST, QO_PG_PORT, QO_PG_USER), and a data
// folder filled by the data generator that is built beside them.
#include "Connection.h"

#include <QString>

namespace bench {

// True when QO_PG_HOST names a server.
bool pgServerNamed();
// The connection values of that server's database.
ConnectionParams pgServerParams(const QString& database);

// Runs the data generator on the folder: that many weighings, serials going
// on from firstSerial + 1, a new folder's main database under that name
// (empty: the generator's own). True when it finished without error.
bool runDatagen(const QString& home, int weighings, int firstSerial, const QString& database = QString());

} // namespace bench
