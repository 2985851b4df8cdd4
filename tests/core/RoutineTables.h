#pragma once
// A numbering table of the routine tests' own: a unique key and its lines.
#include "platform/Connection.h"

namespace qotest {

inline bool ensureRoutineTables(Connection& c)
{
    const Dialect& d = c.dialect();
    return c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tstKeys (Id INTEGER NOT NULL PRIMARY KEY, Name %1, "
                                 "Station INTEGER, Amount %2)")
                      .arg(d.typeName(ColType::Text, 100), d.typeName(ColType::Money)))
        && c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tstKeyLines (KeyId INTEGER, Line INTEGER)"));
}

} // namespace qotest
