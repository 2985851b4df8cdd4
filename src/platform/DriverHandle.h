#pragma once
// The client library's connection under a Qt driver's open database: the
// PostgreSQL one, or the SQLite one (null on another driver or a closed
// database).
#include <QSqlDatabase>
#include <libpq-fe.h>

struct sqlite3;

namespace platform {
PGconn* pgConnection(const QSqlDatabase& d);
sqlite3* sqliteHandle(const QSqlDatabase& d);
} // namespace platform
