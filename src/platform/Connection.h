#pragma once
// Database connection over QtSql: the embedded SQLite default or a PostgreSQL
// server. Every value reaches the database as a bound parameter ('?' place
// holders); only table and column names from code constants are spliced.
//
// exec, scalar and forEachRow keep their statements prepared for the life of
// the connection, keyed by the SQL text (a small cache, the least recently
// used statement let go first): a save or a look-up that runs the same
// statements again and again prepares each once (on SQLite a "SELECT *"
// is prepared afresh each time: its columns may change under it when another
// station adds one). A text value holding a
// control character (NUL and the other codes below 32 but tab, line feed and
// carriage return) is refused before it reaches the database, with a message
// a person can act on.
//
// Reading rows while running other statements: SQLite keeps any number of
// statements open on one connection, a PostgreSQL connection one result
// being received. query() therefore hands over the whole result on
// PostgreSQL (its caller may run anything while it reads), and forEachRow
// streams the rows; when its row handler runs another statement, the rest
// of the rows is taken into memory first and handed on from there, so no
// row is lost either way.
//
// A PostgreSQL connection of the window's thread hands every call that
// reaches the server to a thread of its own and waits for it (ServerCalls):
// past the station's server wait the wait window shows, with Stop, while
// the program's events go on. Its reads come in batches then, and a
// query's result is held in memory, so that the caller's thread never
// waits inside the driver. Connections of other threads (long work) run
// their calls in place. The sessions ask the server for the bounds of
// SessionBounds; a connection lost under a call tells the program's
// message (ConnectionLoss), never the driver's text.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Dialect.h"

struct sqlite3_stmt;

namespace platform {
class MakingStop;
class ServerCalls;
class ServerWait;
class SessionEndNotices;
struct SessionBounds;
enum class ServerDoing;
} // namespace platform

struct ConnectionParams {
    QString driver = QStringLiteral("QSQLITE"); // QSQLITE or QPSQL
    QString database;                            // file path (SQLite) or database name
    QString host;
    int port = 0;
    QString login;
    QString password;
    // SQLite: reads only; neither the file nor its journal files are written
    // or created (for looking at a file that may be damaged).
    bool readOnly = false;
    // A database that is there already (the site's, a year's): a missing
    // SQLite file is not made anew, and a missing database is told in the
    // program's words (platform::missingDatabaseMessage).
    bool existing = false;
};

class WorkStop;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool open(const ConnectionParams& p);
    bool reopen();                 // opens again with the last parameters
    bool ensureOpen();             // opens when found closed
    void close();
    // Open, and on a server not cut for want of an answer (ServerWait: a
    // statement the server left unanswered for the station's server wait,
    // Server/ConnectTimeout, fails as on a lost server and closes the
    // connection), nor by Stop in the wait window (ServerCalls), nor lost
    // (the server or the network closed it: the failing call says so in the
    // program's words, never the driver's).
    bool isOpen() const;
    // The message of a call on a connection that is not open; on a server
    // it says how to connect again.
    QString closedText() const;
    // The station's server wait (Server/ConnectTimeout, 5 seconds unless
    // set): for a connection to be made and for the answer to each
    // statement.
    static int serverWaitSeconds();
    const ConnectionParams& params() const { return m_params; }
    const Dialect& dialect() const { return m_dialect; }
    Dialect::Engine engine() const { return m_dialect.engine(); }
    QSqlDatabase db() const;

    // Runs a statement; false on failure (error number and text kept).
    bool exec(const QString& sql, const QVariantList& values = {});
    // Runs a query; check ok() / lastError afterwards. Forward-only; on
    // PostgreSQL the whole result is received at once, so that the caller may
    // run other statements while it reads. The statement is the caller's own
    // (not kept): use forEachRow where a query runs often or reads many rows.
    QSqlQuery query(const QString& sql, const QVariantList& values = {}, bool* ok = nullptr);
    // First column of the first row; invalid QVariant when no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}, bool* ok = nullptr);
    // Runs a query on a kept statement and hands each row to `row` until it
    // returns false; `fields`, when given, receives the columns. False when
    // the query fails, also while its rows are read. The rows come as the
    // server sends them (a big read is never held whole); a `row` that runs
    // another statement on this connection is served the rest of the rows
    // from memory on PostgreSQL.
    bool forEachRow(const QString& sql, const QVariantList& values, const std::function<bool(const QSqlQuery&)>& row,
                    QSqlRecord* fields = nullptr);
    // As forEachRow, for a reader that holds what it reads as it reads (a
    // year's rows held a few thousand at a time): on SQLite each row is
    // handed with the engine's statement standing on it, its fields read by
    // the engine's own calls with no value made for each (`q` then stands on
    // the first row only); on a server `statement` is null and the row is
    // read through `q`.
    bool forEachRowOfEngine(const QString& sql, const QVariantList& values,
                            const std::function<bool(const QSqlQuery& q, sqlite3_stmt* statement)>& row);
    // As forEachRow, the rows of each group (a run of rows with one value in
    // the column groupColumn, by which the query orders first: a day of a
    // register) handed on in the numbers' order of the column numberColumn
    // (typednumber::Order); the rows of one number (a Null one with the
    // empty ones) by the record's own key, the whole number of the column
    // keyColumn, so that two passes of one number on one day come in one
    // order on both engines, whatever order the server read them in; the
    // rows of one key (a bill's lines) keep the query's order. A keyColumn of
    // -1 keeps the query's order for the rows of one number.
    // The query stays as it would be without the numbers' order (the date,
    // then the number as text, served by the indexes it had), and one group
    // at a time is held. Each held row is handed on as its values: a text's
    // characters are held in one text of the group's and made a text of
    // their own as they are asked for, so that the texts the reading made
    // are let go where it made them.
    class HeldValues {
    public:
        // A value held in a few bytes: a text by where its characters lie in
        // the group's texts, a whole number or a real as it is, anything else
        // (a null, a date, a number of another type) by its place among the
        // group's other values. Each is handed on as the driver gave it.
        struct Held {
            enum Kind : quint8 { Text, LongLong, Int, Double, Other };
            union {
                qsizetype at; // a text's first character, another value's place
                qint64 whole;
                double real;
            };
            qint32 length; // a text's
            Kind kind;
        };
        HeldValues(const Held* values, const QChar* texts, const QVariant* others)
            : m_values(values), m_texts(texts), m_others(others)
        {
        }
        QVariant value(int i) const
        {
            const Held& h = m_values[i];
            switch (h.kind) {
            case Held::Text:
                return QVariant(QString(m_texts + h.at, h.length));
            case Held::LongLong:
                return QVariant(qlonglong(h.whole));
            case Held::Int:
                return QVariant(int(h.whole));
            case Held::Double:
                return QVariant(h.real);
            case Held::Other:
                break;
            }
            return m_others[h.at];
        }
        // Whether the value is a text (not null), and its characters, valid
        // while the row is handed on: a text read without a copy of its own.
        bool isText(int i) const { return m_values[i].kind == Held::Text; }
        QStringView text(int i) const
        {
            const Held& h = m_values[i];
            return h.kind == Held::Text ? QStringView(m_texts + h.at, h.length) : QStringView();
        }

    private:
        const Held* m_values;
        const QChar* m_texts;
        const QVariant* m_others;
    };
    struct NumberOrder {
        int groupColumn = -1;
        int numberColumn = -1;
        int keyColumn = -1;
    };
    bool forEachRowByNumber(const QString& sql, const QVariantList& values, const NumberOrder& order,
                            const std::function<bool(const HeldValues&)>& row);
    // The same, each group put in order and handed to `row` by a thread of
    // its own while this thread reads the next (a year's register: the rows
    // made beside the reading). Only for a `row` that runs nothing on this
    // connection and touches nothing this thread touches meanwhile (the
    // rows a report makes, its sums) and needs nothing this thread keeps as
    // its own (the values a long work's thread is given): it runs on one
    // thread at a time, and is done with once this returns, so what it made
    // is read after. A `row` answering false stops the reading; a read that
    // fails ends once the group handed on before is done.
    bool forEachRowByNumberBeside(const QString& sql, const QVariantList& values, const NumberOrder& order,
                                  const std::function<bool(const HeldValues&)>& row);
    // The rows in the query's order, a few thousand at a time handed to
    // `row` by a thread of their own while this thread reads the next (a
    // year's rows taken apart beside the reading), on the same terms as
    // forEachRowByNumberBeside.
    bool forEachRowBeside(const QString& sql, const QVariantList& values,
                          const std::function<bool(const HeldValues&)>& row);
    // A statement prepared once and run many times with bound values (bulk
    // writes inside one transaction).
    QSqlQuery prepare(const QString& sql, bool* ok = nullptr);
    bool run(QSqlQuery& prepared, const QVariantList& values);
    // As run, binding only the values that differ (in type or value) from
    // `last`, the values the statement ran with before (empty the first
    // time): rows of one shape written again and again repeat most of their
    // values, and handing a value to the driver costs far more than
    // comparing it. SQLite takes a date as the text its driver would make
    // of it, made once while the date repeats.
    bool runChanged(QSqlQuery& prepared, const QVariantList& values, const QVariantList& last);
    // Rows affected by the last exec.
    int rowsAffected() const { return m_rowsAffected; }

    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    bool inTransaction() const { return m_transDepth > 0; }

    // Error of the last failing call: the engine's native code (SQLite result
    // code as text, PostgreSQL SQLSTATE) and the driver's description.
    QString errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }
    void clearError();

    // The last error is a busy or locked database (SQLite).
    bool lastErrorIsBusy() const;

    // SQLite: the work this connection writes for, as the clerk knows it
    // (the caption of a long work's window). While it holds the data file's
    // write lock, a save of another connection of the program that waits
    // for the file names it (FileBusy).
    // The same name tells who has the file open (FileBusy), as Remove Year
    // asks.
    void setWriterName(const QString& name);

    // The kept statements: how many there are (at most 64) and how many runs
    // found theirs kept.
    int keptStatements() const { return int(m_kept.size()); }
    quint64 keptStatementReuses() const { return m_reuses; }

    // Sees every statement run through exec, query, scalar, forEachRow and
    // run, with its values (tests and tools); an empty function stops it.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& values)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }

    // A value that may not be stored: the message for the first text value
    // holding a control character, "" when there is none.
    static QString refusedValueMessage(const QVariantList& values);

    // SQLite: the pages this connection has read from its files since it
    // opened (0 elsewhere).
    qint64 pagesRead() const;

    // PostgreSQL: opens a cursor of that name (the code's own) for the
    // query, its values bound, inside the transaction the caller has begun;
    // its rows are then read a batch at a time ("FETCH FORWARD n FROM name",
    // through forEachRow). The server plans a cursor for its first rows (an
    // index that gives the query's order is read in that order, where a
    // plain query would sort the whole result first), and the rows are
    // received a batch at a time. False on failure (the error kept).
    bool openCursor(const QString& name, const QString& sql, const QVariantList& values);

    // Column names of a table (none for a table that is not there), in the
    // table's order. `ok` (when given) is false where the catalogue could
    // not be read: closed, refused, ended under the read, a damaged file (the
    // error kept, as a statement's), and nothing is returned then.
    QStringList columns(const QString& table, bool* ok = nullptr);
    // Whether a table (a view) of that name is there, the name's case aside;
    // nothing when the catalogue could not be read (the error kept, as a
    // statement's): a read that failed is never an answer of "not there".
    std::optional<bool> hasTable(const QString& table);
    std::optional<bool> hasView(const QString& view);

    // A PostgreSQL connection of the window's thread hands its server calls
    // to a thread of its own (ServerCalls): past the station's server wait
    // the wait window shows, with Stop. True while the window's thread
    // waits there with its events handled: a call on this connection made
    // meanwhile (by a timer, say) is refused at once ("busy").
    bool waitingOnServer() const;

    // SQLite: told the path of a file found damaged, answers what its
    // message tells the clerk to do (empty: restore the file from a backup
    // copy). The start-up installs it for the files it checks, and may
    // repair, when the program starts.
    static void setDamagedFileHandler(std::function<QString(const QString& path)> handler);

    // ---- Stopping its statements from elsewhere (ConnectionStop.cpp) ----
    // Long work on a thread of its own: once `stop` is asked, every further
    // statement of this connection is refused ("The work was cancelled."),
    // it opens no more, a statement running on SQLite is interrupted, a wait
    // for another station's write lock ends at once, and the transaction is
    // rolled back instead of committed. On a server the stop reaches the
    // connection (WorkStop: its statement cancelled, its socket shut) from
    // its socket's first byte as it is made (a stop asked then ends the
    // making, whatever step it is at), or from now when it is open already,
    // until it closes or the stop is taken off; a read whose rows stream
    // when the stop is asked ends at its next row, the connection cut (its
    // server process ends at once). Null takes it off. The stop outlives
    // the connection's time with it.
    void setWorkStop(WorkStop* stop);

    // SQLite: `tick` is called every few thousand steps of a statement
    // running on this connection, in the thread it runs in; when it answers
    // false the statement stops as interrupted. An empty function takes it
    // off. False when the connection is not an open SQLite file.
    bool setProgressHandler(std::function<bool()> tick);
    // PostgreSQL: a call that asks the server, from any thread, to cancel
    // the statement this connection is running at that moment (its rows
    // stop coming and it fails as cancelled): a long read that is no longer
    // wanted ends at once instead of being read to its end. It holds what it
    // needs, so it may still be called once the connection has closed.
    // Empty on SQLite (see setProgressHandler) and on a connection not open.
    // The request goes out from a thread of its own: the call returns at
    // once, whether the server answers or not.
    std::function<void()> serverCancel() const;
    // PostgreSQL: a call that shuts this connection's socket from any thread
    // (the connection's own, never another that has since been given its
    // number): the statement running on it fails at once as on a lost
    // server, and the server ends the session. For work no longer wanted
    // whose thread must end now. It may outlive the connection. Empty on
    // SQLite and on a connection not open.
    std::function<void()> serverCut() const;

    // ---- Handed from one thread to another (ConnectionHandOver.cpp) ----
    // A connection handed from one thread to another (a server session kept
    // from one long work for the next): the thread that used it lets it go,
    // the next takes it before any other call. Between the two no thread
    // may use it.
    void leaveThread();
    void takeToThisThread();
    // PostgreSQL: the session is still as it was left (open, outside a
    // transaction, nothing come from the server meanwhile: a server that
    // ended the session has said so on its socket). False on SQLite.
    bool soundWhileIdle() const;
    // The statements kept for reuse are let go, on the server too (a
    // session kept idle holds none: closing it then asks nothing of the
    // server).
    void letKeptStatementsGo();
    // PostgreSQL, outside a transaction, the kept statements let go: the
    // session made as it was when it opened, whatever statements left in it
    // (DISCARD ALL: every setting changed, advisory lock, cursor, LISTEN,
    // temporary table and prepared statement goes), then the driver's
    // settings and the session's bounds given again as they were at its
    // opening. False (the error kept) when the server refused or did not
    // answer.
    bool resetSession();
    // The session settings the connection was opened with (the station's
    // server wait and the bounds of SessionBounds) as one text, and the same
    // of the settings as Registry.ini has them now: a session kept for later
    // work is taken again only with the settings it was opened with.
    QString sessionSettings() const { return m_sessionSettings; }
    static QString sessionSettingsNow();

private:
    struct OpenRead;
    struct Kept {
        std::unique_ptr<QSqlQuery> query;
        quint64 lastUse = 0;
        bool busy = false;
        qint64 schema = -1; // SQLite: the schema version it was prepared with
        quint64 ranIn = 0;  // PostgreSQL: the transaction it last ran in
    };

    bool fail(const QSqlError& e);
    // The checks and the observer before a statement of this text runs;
    // false when it may not (the error kept).
    bool beforeStatement(const QString& sql, const QVariantList& values);
    bool refuseValues(const QVariantList& values);
    // The work's stop was asked, or a value may not be stored: the statement
    // is refused (with the error kept).
    bool refuseStatement(const QVariantList& values);
    bool stopAsked();
    // The work's stop told of this connection, open on a server.
    void reachWorkStop();
    // The work's stop was asked.
    bool workStopped() const;
    // A read the work's stop cut short while the server still sends its
    // rows: the connection is cut, so that the statement ends now (its
    // rest unread) and the server's process at once.
    void cutStoppedRead();
    void takeProgressHook();
    static int progressTick(void* connection);
    // SQLite: a statement that finds the data file locked by another writer
    // waits here for its turn, in short sleeps, for m_busyLimitMs (-1: until
    // m_busyStop), or until the work's stop is asked.
    static int busyTick(void* connection, int count);
    // SQLite: the transaction's write lock taken (BEGIN IMMEDIATE). On the
    // window's thread the wait for another writer is handed to the helper
    // thread (ServerCalls): past the station's wait the wait window tells
    // who holds the file, and Stop ends the wait with nothing begun.
    bool beginOnFile();
    // The write lock taken or let go (FileBusy, for a named writer).
    void fileWriteBegins();
    void fileWriteEnds();
    void freshSchemaFor(const QString& sql);
    // Runs the statement, kept when it may be, and lets `use` read it while
    // it is active; the statement is finished afterwards.
    // `use` runs where the statement ran (the helper thread) unless
    // `useHere` (a row handler, which runs on this thread and has its rows
    // fetched in batches); then `first`, when given, runs where the
    // statement ran, right after it (the first batch), and answers whether
    // it has read the statement to its end (it is finished there and then).
    bool runKept(const QString& sql, const QVariantList& values, const std::function<void(QSqlQuery&)>& use,
                 bool useHere = false, const std::function<bool(QSqlQuery&)>& first = {});
    // The checks and the observer before a prepared statement runs; false
    // when a value is refused.
    bool beforeRun(const QSqlQuery& prepared, const QVariantList& values);
    bool execPrepared(QSqlQuery& prepared);
    // SQLite, on the window's thread: a change of rows asked outside a
    // transaction. It runs in a transaction of its own (as it would
    // anyway), so that its wait for another writer's lock is the save's:
    // past the station's wait the wait window tells who holds the file, and
    // Stop ends it with nothing changed.
    bool changesAlone(const QString& sql) const;
    bool inItsOwnTransaction(const std::function<bool()>& change);
    void dropKept();
    // SQLite: the schema version the kept statements that take every column
    // were prepared with is still the file's (checked once a transaction);
    // false when it cannot be read, and such statements are not kept.
    bool checkKeptSchema();
    // PostgreSQL: the reads of forEachRow still receiving take the rest of
    // their rows before another statement goes out on the connection; false
    // (the read left as it stood, the refusal kept) when a call is out.
    [[nodiscard]] bool settleReads();
    // A table (or view) of that name is there, the name's case aside.
    std::optional<bool> named(bool view, const QString& name);

    QString m_name;
    ConnectionParams m_params;
    Dialect m_dialect;
    QString m_errorCode;
    QString m_errorText;
    int m_rowsAffected = 0;
    int m_transDepth = 0;
    quint64 m_transSerial = 0;     // transactions begun since the connection opened
    quint64 m_schemaCheckedIn = 0; // the transaction whose schema version was read
    qint64 m_keptSchema = -1;
    std::unique_ptr<QSqlQuery> m_schemaProbe;
    bool m_committed = false; // a transaction of this connection was committed since it opened
    std::unordered_map<QString, Kept> m_kept;
    // Statements no longer kept, let go with the next server call (on the
    // helper thread, where their freeing on the server's side waits).
    std::vector<std::unique_ptr<QSqlQuery>> m_letGo;
    void letGo(std::unique_ptr<QSqlQuery> q);
    int m_keptLimit = 64;
    quint64 m_useCounter = 0;
    quint64 m_reuses = 0;
    StatementObserver m_observer;
    std::function<bool()> m_progress;
    WorkStop* m_workStop = nullptr;
    std::vector<OpenRead*> m_reads;
    std::unique_ptr<platform::ServerWait> m_wait; // a server's connection only
    std::unique_ptr<platform::ServerCalls> m_calls;
    // Why the server ended the session, where it said so before it closed.
    std::unique_ptr<platform::SessionEndNotices> m_notices;
    bool m_handsOff = false; // PostgreSQL, opened on the window's thread
    void* m_pg = nullptr;    // the client library's connection (PostgreSQL)
    QObject* m_leftDriver = nullptr; // the driver while no thread holds it
    // How the connection ended under its caller: Stop pressed in the wait
    // window, or lost (the server or the network closed it).
    bool m_stopped = false;
    qint64 m_stoppedAfterMs = 0;
    bool m_lost = false;
    bool m_committing = false; // a commit is out to the server
    // SQLite's wait for the file's write lock (busyTick).
    std::atomic<int> m_busyLimitMs{5000};
    std::atomic_bool m_busyStop{false};
    qint64 m_busySince = 0; // the thread of the statement's own
    QString m_file;         // the data file, its full path
    QString m_writerName;
    bool m_fileHeld = false; // its write lock is held, told to FileBusy
    // close() was asked while a call waited on the server (from an event
    // handled meanwhile): the connection closes once that call's caller is
    // done with it (the last InCall ends).
    bool m_closeAfterCall = false;
    int m_inCall = 0;
    // The public calls that reach the server, while they run.
    class InCall {
    public:
        explicit InCall(Connection& c);
        ~InCall();
        InCall(const InCall&) = delete;
        InCall& operator=(const InCall&) = delete;

    private:
        Connection& m_c;
    };
    // The cut was reported with the statement it stopped.
    bool m_cutTold = false;
    // The error of a closed connection, as every call reports it.
    bool failClosed();
    // A call made on this connection while the window's thread waits on
    // its server: refused, with its error kept.
    bool refuseWhileWaiting();
    // The error of a call refused while another is out ("busy": nothing
    // was done); false.
    bool failBusy();
    // Runs `call`, which reaches the server through the driver: on the
    // helper thread when the connection hands its calls off, else here;
    // the server wait watches it either way. False when it was refused,
    // never run, because a call of this connection is out (the window's
    // thread waits on it): the refusal is the error (failBusy), and the
    // caller tells its statement as refused, never as done.
    [[nodiscard]] bool onServer(platform::ServerDoing doing, const std::function<void()>& call);
    // As onServer, for tidying after a statement that ran (finishing it,
    // letting it go): refused, the connection's error stays as it was, and
    // the caller lets the statement go with a later call.
    bool tidyOnServer(platform::ServerDoing doing, const std::function<void()>& call);
    // This connection hands its calls off here (PostgreSQL, the window's thread).
    bool handsOffHere() const;
    platform::ServerDoing doingFor(const QString& sql) const;
    // The session's bounds on the server (PostgreSQL): see open(). The
    // settings the driver gave the session are read in the same statement.
    bool setSessionBounds(const platform::SessionBounds& bounds);
    // One statement of session settings, its values bound; `read` is given
    // its row.
    bool runSessionSettings(const QString& sql, const QVariantList& values,
                            const std::function<void(const QSqlQuery& row)>& read = {});
    QString m_sessionSettings;
    // PostgreSQL: the session's settings as it opened (the driver's own and
    // the bounds), given back after a reset (resetSession).
    QList<std::pair<QString, QString>> m_sessionValues;
    // Opens the driver's connection: on the helper thread when made on the
    // window's thread for a server (ServerCalls), else here; `said` tells
    // why a server connection was not made, where the making knows;
    // `refused`: nothing was tried, a call of this connection being out.
    bool openDriver(QSqlDatabase& d, int waitMs, QString* said, bool* refused);
    // A server connection made a step at a time, within the work's stop and
    // Stop from its first byte, then handed to the driver
    // (ConnectionMaking.cpp).
    bool openOnServer(QSqlDatabase& d, int waitMs, QString* said);
    // The making of the connection now being opened (PostgreSQL).
    std::shared_ptr<platform::MakingStop> m_making;
    // Stop was pressed while the connection was made: the error kept; false.
    bool openStopped();
    void closeNow();
};

// Rolls back unless commit() was called.
class TransactionGuard {
public:
    explicit TransactionGuard(Connection& c);
    ~TransactionGuard();
    bool ok() const { return m_begun; }
    bool commit();

private:
    Connection& m_c;
    bool m_begun = false;
    bool m_done = false;
};
