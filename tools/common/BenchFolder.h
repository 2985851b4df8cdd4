#pragma once
// A data folder for the benchmarks that drive windows: set up on an engine,
// filled by the data generator, and logged in to as the login does (main,
// year and local connections, company and year values, the local copy of
// the masters).
#include <QString>

namespace bench {

// Makes `home` anew on the engine ("sqlite" or "postgresql", the server that
// QO_PG_HOST names, under the main database name `database`) and fills it
// with that many weighings. False (said on stderr) when it fails.
bool makeDataFolder(const QString& engine, const QString& home, int weighings, int firstSerial, const QString& database);

// Logs in to the folder as user 1 with the connection online.
bool loginToFolder(const QString& home, QString* error);

// Drops the scratch databases made for the folders (PostgreSQL).
void dropPgDatabases(const QStringList& databases);

} // namespace bench
