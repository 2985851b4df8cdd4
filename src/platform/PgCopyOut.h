#pragma once
// PostgreSQL's COPY ... TO STDOUT on a connection of the program: the rows
// of a table in the server's own COPY text form (a row a line, every value
// escaped as COPY FROM reads it back), streamed as the server sends them,
// without a value ever passing through the driver one by one.
#include <QString>

#include <functional>

class Connection;
class WorkStop;

namespace platform {

// Runs `sql` (a COPY ... TO STDOUT) inside the transaction the connection
// has begun and hands its data to `take`, a row at a time. `take` answering
// false cancels the statement on the server; the stop asked (looked at with
// each row and while the server is silent) cancels it before its data comes,
// and once it streams cuts the connection (the rest is not taken in, and the
// server's process ends at once). False then, and on failure, with the
// reason in *error.
bool PgCopyOut(Connection& c, const QString& sql, const std::function<bool(const char* row, int size)>& take,
               QString* error, const WorkStop* stop = nullptr);

} // namespace platform
