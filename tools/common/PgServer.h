#pragma once
// The PostgreSQL server the benchmarks measure on, as ./test.sh names it:
// QO_PG_HOST, QO_PG_PORT and QO_PG_USER. Shared by the benchmark programs.
#include "Connection.h"

#include <QString>

inline bool pgServerNamed() { return !qEnvironmentVariableIsEmpty("QO_PG_HOST"); }

inline ConnectionParams pgServerParams(const QString& database)
{
    ConnectionParams p;
    p.driver = QStringLiteral("QPSQL");
    p.database = database;
    p.host = qEnvironmentVariable("QO_PG_HOST");
    p.port = qEnvironmentVariableIntValue("QO_PG_PORT");
    p.login = qEnvironmentVariable("QO_PG_USER");
    return p;
}
