#pragma once
// A portable dump of a PostgreSQL database: a zip holding schema.sql (the
// tables' CREATE statements and, after the data is loaded, the statements
// that set the numbering of identity columns) and one CSV file per table
// (header row, RFC 4180 quoting, Null as an empty unquoted field, an empty
// text as ""), which PostgreSQL's COPY ... WITH (FORMAT csv, HEADER true)
// loads back. Every table is read in one read-only snapshot.
#include "DatabaseCopy.h"

#include <QString>

struct ConnectionParams;

namespace backup {

// One CSV field of a value read as text; a null QString is Null.
QString CsvField(const QString& value);

// Writes the dump of the database to target (a zip). False with the reason
// on failure (a stop asked of the long work it runs in ends it so); no
// target file is left then. Its progress goes by the rows the server counts
// in each table.
bool DumpServerDatabase(const ConnectionParams& p, const QString& target, const StepProgress& progress,
                        QString* error, WorkStop* stop = nullptr);

} // namespace backup
