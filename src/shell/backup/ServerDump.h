#pragma once
// A dump of a PostgreSQL database that psql alone restores: a zip holding
// restore.sql (the tables, then their data, then the numbering, keys and
// indexes: ServerSchema.h) and one data file per table, <table>.tsv, as
// the server's COPY writes it (a row a line, tab between fields, \N for
// Null, backslash escapes in a value). Every table is read in one read-only
// snapshot.
#include "DatabaseCopy.h"

#include <QString>

struct ConnectionParams;

namespace backup {

// Writes the dump of the database to target (a zip). False with the reason
// on failure (a stop asked of the long work it runs in ends it so); no
// target file is left then. Its progress goes by the rows the server counts
// in each table. What the dump leaves out (ServerSchema.h) is told in
// `leftOut`, in the clerk's words ("" when nothing).
bool DumpServerDatabase(const ConnectionParams& p, const QString& target, const StepProgress& progress,
                        CopyError* error, WorkStop* stop = nullptr, QString* leftOut = nullptr);

} // namespace backup
