#pragma once
// What the clerk is told when a connection ends under a call: the server
// lost (stopped, restarted, the network gone, the session ended by the
// server), cut for want of an answer, stopped in the wait window, or an
// SQLite file found damaged. Always the program's words with the next step,
// never the driver's text.
#include <QString>

#include <functional>

class Connection;
class QSqlError;

namespace platform {

// The driver's error of a PostgreSQL call tells that the connection is gone:
// its status went bad, a connection exception (SQLSTATE class 08), the
// server shutting down or starting (57P01-57P03), the session ended by the
// server for idleness (25P03, 57P05), or only the client library's text.
bool connectionLost(bool statusBad, const QString& sqlState, const QString& text);

// The message of a lost connection, by what the server said.
QString lostMessage(const QString& sqlState);
// The server did not answer within the wait and answered no new connection
// either: the connection was cut.
QString unansweredMessage(int waitSeconds);
// Stop pressed in the wait window after that many seconds.
QString stoppedMessage(int waitedSeconds);
// Added to any of those when the connection ended while a commit was out:
// whether the server kept the save is not known.
QString commitUnknownNote();

// SQLite: the result code (primary or extended) of a damaged file.
bool fileDamaged(const QString& sqliteCode);
// The message of a damaged SQLite file, with the driver's description of
// the damage and what to do (as Connection::setDamagedFileHandler says).
QString damagedFileMessage(const QString& path, const QString& damage);
void setDamagedFileHandler(std::function<QString(const QString& path)> handler);

// The message of a read that failed while the rows of a query() of that
// connection were taken (SQLite steps through them as they are read): a
// damaged file in the program's words, else the driver's description.
QString failedReadMessage(const Connection& cn, const QSqlError& e);

} // namespace platform
