#pragma once
// The client library's PostgreSQL connection under a Qt driver's open
// database (null on another driver or a closed database).
#include <QSqlDatabase>
#include <libpq-fe.h>

namespace platform {
PGconn* pgConnection(const QSqlDatabase& d);
}
