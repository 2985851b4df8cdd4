#pragma once
// What the clerk is told when a connection ends under a call: the server
// lost (stopped, restarted, the network gone, the session ended by the
// server), cut for want of an answer, stopped in the wait window, a new
// connection the server did not take, or an SQLite file found damaged.
// Always the program's words with the next step, never the driver's text.
#include <QString>

#include <functional>
#include <memory>

class Connection;
class QSqlError;
class WorkStop;
struct ConnectionParams;

namespace platform {

// The driver's error of a PostgreSQL call tells that the connection is gone:
// its status went bad, a connection exception (SQLSTATE class 08, a new
// connection not made among them), the server shutting down or starting
// (57P01-57P03), the session ended by the server (25P03, 25P04, 57P05), or
// only the client library's text.
bool connectionLost(bool statusBad, const QString& sqlState, const QString& text);

// The reason the server gave for ending a session: the code of the failing
// call, else the code of a notice the server sent as it closed the session
// (an immediate shutdown warns, then closes), else the server's message in
// the call's text (a transaction's begin and commit keep no code). One of
// the codes lostMessage tells (25P03, 25P04, 57P01, 57P02, 57P03, 57P05),
// "" when it gave none the program knows.
QString endedBy(const QString& sqlState, const QString& text = {}, const QString& noticed = {});
// The message of a lost connection, by that reason (the server or the
// network closed it, without one). `committing`: the connection ended while
// a commit was out, and the message says whether the save was kept, where
// the reason tells it, or that it is not known.
QString lostMessage(const QString& reason, bool committing = false);
// The code a new PostgreSQL connection that could not be made is kept under
// (SQLSTATE 08001), and its message: by what the client library (or the
// program's own making, in the library's words) said, in the program's
// words with the next step, never the library's text: a server that
// answered and refused (starting or stopping, full, no such database or
// login, the login or its password refused, the station not let in, no
// encryption offered where it is required, a session of another kind than
// the settings ask for), settings that do not fit together, a server name
// not known, a server that did not answer within the station's wait
// (`waitSeconds`), and only where nothing answered at all, a server that
// cannot be reached. The server is named as the reason names it (a host of
// a list, one a service file gave), else by `host` and `port`.
QString notConnectedCode();
QString notConnectedMessage(const QString& said, const QString& host, int port, int waitSeconds = 0);

// A database that is not there: an SQLite file opened as one that must be
// there already (ConnectionParams::existing), or a database the server
// does not have (what the client library said of a new connection:
// databaseMissing). Its message is what the handler says of it (the
// program's core knows a year removed), else `otherwise`; an SQLite file's
// own is missingFileMessage. The handler is given the stop of the work whose
// connection found it missing (null outside a work): a connection it opens
// to tell goes with that stop.
bool databaseMissing(const QString& said);
QString missingDatabaseMessage(const ConnectionParams& p, const QString& otherwise, WorkStop* stop = nullptr);
QString missingFileMessage(const QString& path);
void setMissingDatabaseHandler(std::function<QString(const ConnectionParams& p, WorkStop* stop)> handler);

// The notices of a PostgreSQL connection (a server that closes a session
// may say why first, in a warning or a fatal message the client library
// hands over as a notice): the last reason the program knows, kept for the
// message of the call that then finds the connection lost. Each notice goes
// on to the receiver the connection had before.
class SessionEndNotices {
public:
    SessionEndNotices();
    ~SessionEndNotices();
    SessionEndNotices(const SessionEndNotices&) = delete;
    SessionEndNotices& operator=(const SessionEndNotices&) = delete;
    // Listens on that client library connection (a PGconn), which must not
    // outlive this; forgets what was heard before.
    void listen(void* pgConnection);
    // The reason heard since listen(), "" when none.
    QString reason() const;

private:
    struct Heard;
    std::unique_ptr<Heard> m_heard;
};
// The server did not answer within the wait and answered no new connection
// either: the connection was cut.
QString unansweredMessage(int waitSeconds);
// Stop pressed in the wait window after that many seconds.
QString stoppedMessage(int waitedSeconds);
// One of those messages with the next step of a window that connects again
// by itself (the login's Login) in place of Start Connection's; any other
// text as it is.
QString withNextStep(const QString& ended, const QString& nextStep);
// Added to any of those when the connection ended while a commit was out:
// whether the server kept the save is not known.
QString commitUnknownNote();

// SQLite: the result code (primary or extended) of a damaged file.
bool fileDamaged(const QString& sqliteCode);
// The message of a damaged SQLite file, with the driver's description of
// the damage and what to do (as Connection::setDamagedFileHandler says).
QString damagedFileMessage(const QString& path, const QString& damage);
void setDamagedFileHandler(std::function<QString(const QString& path)> handler);
// How a backup copy of the file goes back in its place: "with nothing
// beside it of the file it replaces (<name>-journal, ... removed first)".
// SQLite would play a journal left there into the copy.
QString putBackAlone(const QString& path);

// SQLite: a write the file did not take for want of a writable file or
// disk (the driver's code, primary or extended; where a commit's error
// carries none, the engine's own text of it; a file at `path` that could
// not be opened on a read-only disk or in a folder closed to the files
// it opens beside it), and its message: the file
// named with the folder that holds it and what stops the write (the disk
// mounted read-only, the file or its folder read-only, the disk full with
// the space left on it), and what to do.
enum class FileRefusal { None, ReadOnly, Full, Unopened };
FileRefusal fileRefusal(const QString& sqliteCode, const QString& engineText, const QString& path);
QString refusedWriteMessage(const QString& path, FileRefusal refusal);

// The message of a read that failed while the rows of a query() of that
// connection were taken (SQLite steps through them as they are read): a
// damaged file, or one that could not be written, in the program's words,
// else the driver's description.
QString failedReadMessage(const Connection& cn, const QSqlError& e);

} // namespace platform
