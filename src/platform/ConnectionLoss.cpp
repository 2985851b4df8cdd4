/*
 * Turns what libpq, Qt's SQL layer and SQLite report about a failed connection or data file into a
 * reason and then into a message for the station's user. For a session that ended, endedBy settles
 * on one SQLSTATE from the error, from a notice kept by SessionEndNotices or from the message
 * text, and lostMessage words it. For a connection that could not be made, notConnectedMessage
 * tries an ordered table of patterns and names the server concerned. For SQLite, result codes are
 * sorted into damage or a refused write, each with its own message. Two replaceable handlers,
 * shared under one mutex, can supply the advice for a damaged file and the words for a missing
 * database.
 */
#include "ConnectionLoss.h"

#include "Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QSqlError>
#include <algorithm>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace platform {

namespace {
// withNextStep finds this sentence by its first words, line break included, so a change of wording
// here has to be made there and in the other messages that carry it.
const QString kStartConnection = QStringLiteral("\r\nUse Start Connection to connect to the server again.");

// Guards both handlers below. It is held just long enough to copy or replace one, and is released
// before a handler runs.
QMutex g_handlerLock;
std::function<QString(const QString&)> g_damagedFileHandler;
std::function<QString(const ConnectionParams&, WorkStop*)> g_missingDatabaseHandler;

// Asks the installed handler what to advise. With no handler, or when the handler answers with an
// empty text, the general advice to restore a backup is given.
QString damagedFileAdvice(const QString& path)
{
    // The handler is called through a copy, outside the lock: it may then take its time or set a
    // new handler itself, which would deadlock on this non-recursive mutex if the lock were still
    // held.
    std::function<QString(const QString&)> handler;
    {
        const QMutexLocker lock(&g_handlerLock);
        handler = g_damagedFileHandler;
    }
    const QString said = handler ? handler(path) : QString();
    return said.isEmpty() ? QStringLiteral("Restore it from a backup copy, %1.").arg(putBackAlone(path)) : said;
}

// Why a server ends a session, by its code and its message (the server's
// own words, which a transaction's begin and commit keep without the code).
struct Ending {
    // Several rows may share a code; endingOf takes the first of them that has a why.
    const char* code;
    // A part of the server's message that gives the ending away when no code came with it. Null
    // where the code alone is used.
    const char* serverSays;
    // Completes the sentence begun in lostMessage, so it starts in lower case and has no full
    // stop. Null marks a row that serves to turn a text into its code; the words then come from
    // another row with the same code.
    const char* why;
};
// Texts are tried from the top. The second row says "due to transaction timeout" because
// "transaction timeout" alone also occurs within "idle-in-transaction timeout".
const Ending kEndings[] = {
    {"25P03", "idle-in-transaction timeout",
     "the server ended it, as this station had left a save unfinished for longer than the server allows "
     "(Server/IdleInTransactionTimeout): nothing of that save was kept"},
    {"25P04", "due to transaction timeout",
     "the server ended it, as a save took longer than the server allows: nothing of that save was kept"},
    {"57P05", "idle-session timeout",
     "the server ended it after it had been left idle for longer than the server allows"},
    {"57P01", "administrator command",
     "the server was stopped or restarted, or its administrator ended this station's session"},
    {"57P01", "immediate shutdown", nullptr},
    {"57P02", "crash of another server process", "the server restarted after one of its processes failed"},
    {"57P03", nullptr, "the server was stopped or restarted"},
};

// Finds the row that explains a code, or null for an empty or unknown one. The row returned has a
// why, which lostMessage relies on when it uses the pointer unchecked.
const Ending* endingOf(const QString& code)
{
    // For 57P01 this gives the "administrator command" row; the "immediate shutdown" row has no
    // why and is passed over.
    for (const Ending& e : kEndings)
        if (e.why && code == QLatin1String(e.code))
            return &e;
    return nullptr;
}
} // namespace

// Decides from three signs, the surest first: the connection's own status, the SQLSTATE, then
// known phrases in the message. One sign is enough.
bool connectionLost(bool statusBad, const QString& sqlState, const QString& text)
{
    // Class 08 is SQLSTATE's class for connection exceptions. The codes in kEndings lie outside
    // that class, yet each of them means that the session is gone.
    if (statusBad || sqlState.startsWith(QLatin1String("08")) || endingOf(sqlState))
        return true;
    // Needed for errors that arrive without a code, as those of a transaction's begin and commit
    // do, and for failures the client library words itself.
    for (const char* said :
         {"server closed the connection unexpectedly", "no connection to the server", "terminating connection",
          "connection to server was lost", "could not receive data", "could not send data", "Connection refused",
          "could not connect to server", "Unable to connect"})
        if (text.contains(QLatin1String(said), Qt::CaseInsensitive))
            return true;
    return false;
}

// Reduces all that is known of an ending to one code of kEndings, or to an empty string. The
// error's own code comes before the one noticed earlier, and the text is searched last. With both
// codes empty, "terminating connection due to administrator command" gives 57P01.
QString endedBy(const QString& sqlState, const QString& text, const QString& noticed)
{
    if (endingOf(sqlState))
        return sqlState;
    if (endingOf(noticed))
        return noticed;
    for (const Ending& e : kEndings)
        if (e.serverSays && text.contains(QLatin1String(e.serverSays), Qt::CaseInsensitive))
            return QLatin1String(e.code);
    return {};
}

// Expects a reason from endedBy; an empty or unknown one is put down to the server or the network.
// With committing set, a reason of 57P01 adds the note that the save's fate is unknown, while
// 25P04 does not, since its own words already say that nothing was kept.
QString lostMessage(const QString& reason, bool committing)
{
    const Ending* e = endingOf(reason);
    const QString why = e ? QLatin1String(e->why) : QStringLiteral("the server or the network between closed it");
    // A session the server ended for an unfinished save: that save was undone.
    const bool undone = reason.startsWith(QLatin1String("25P0"));
    return QStringLiteral("The connection to the server is lost: %1.").arg(why) + kStartConnection
           + (committing && !undone ? commitUnknownNote() : QString());
}

// Being of class 08, this code makes connectionLost answer true without a look at the message.
QString notConnectedCode() { return QStringLiteral("08001"); }

namespace {

// Why a new server connection was not made, by what the client library (or
// the program's own making, in the library's words) said. The kinds of a
// server that answered come first: where several hosts were tried, the
// reason of one that answered is told before another's silence.
enum class Refusal {
    Starting,
    Full,
    NoDatabase,
    NoRole,
    NoPassword,
    LoginRefused,
    NotLetIn,
    NotPermitted,
    EncryptionNotOffered,
    Encryption,
    // This kind and the three after it are named for the state the server reported, not for the
    // one the station asked for: ReadOnly means that a server that saves was wanted.
    ReadOnly,
    NotReadOnly,
    Standby,
    NotStandby,
    HostsUnmatched,
    PortsUnmatched,
    SessionKindUnknown,
    SettingInvalid,
    ClosedWhileMade,
    NameUnknown,
    Unanswered,
    Unreachable,
    Refused, // by the server, for a reason the program does not know
};

// One row of the table below, where order matters because some patterns are wide. "SSL SYSCALL
// error: EOF detected" has to meet ClosedWhileMade before the bare "SSL" of Encryption, and
// "FATAL:" stands last because it would take nearly every answer of a server. A new pattern
// belongs above any wider one that also matches its text.
struct RefusalSaid {
    Refusal kind;
    const char* pattern; // a regular expression, case-insensitive; its first group is the name the reason quotes
};

// Looked for in this order.
const RefusalSaid kRefusals[] = {
    // the settings themselves, before any server was asked
    {Refusal::HostsUnmatched, "could not match \\d+ host names to \\d+ hostaddr values"},
    {Refusal::PortsUnmatched, "could not match \\d+ port numbers to \\d+ hosts"},
    {Refusal::SessionKindUnknown, "invalid target_session_attrs value: \"([^\"]*)\""},
    {Refusal::SettingInvalid, "invalid (\\S+) value|invalid connection option \"([^\"]*)\"|invalid port number"
                              "|invalid integer value"},
    {Refusal::Starting, "the database system is (starting up|shutting down|in recovery mode|not (yet )?accepting)"},
    {Refusal::Starting, "not yet accepting connections"},
    {Refusal::Full, "too many clients|connection slots are reserved|too many connections"},
    {Refusal::NoDatabase, "database \"([^\"]*)\" does not exist"},
    {Refusal::NoRole, "role \"([^\"]*)\" does not exist"},
    {Refusal::NoPassword, "no password supplied"},
    {Refusal::LoginRefused, "authentication failed for user \"([^\"]*)\""},
    {Refusal::NotLetIn, "no pg_hba\\.conf entry for host \"[^\"]*\", user \"([^\"]*)\""},
    {Refusal::NotLetIn, "no pg_hba\\.conf entry"},
    {Refusal::NotPermitted, "role \"([^\"]*)\" is not permitted to log in"},
    {Refusal::NotPermitted, "permission denied for database|does not have CONNECT privilege"},
    {Refusal::EncryptionNotOffered, "server does not support (SSL|GSSAPI)|(GSSAPI|SSL) encryption (was )?required"},
    {Refusal::ClosedWhileMade, "server closed the connection unexpectedly|connection reset by peer|EOF detected"
                               "|could not receive data from server"},
    {Refusal::Encryption, "SSL|certificate|GSSAPI|channel binding"},
    {Refusal::ReadOnly, "session is read-only"},
    {Refusal::NotReadOnly, "session is not read-only"},
    {Refusal::Standby, "server is in hot standby mode"},
    {Refusal::NotStandby, "server is not in hot standby mode"},
    {Refusal::NameUnknown, "could not translate host name \"([^\"]*)\""},
    {Refusal::Unanswered, "timeout expired"},
    {Refusal::Unreachable, "connection refused|no route to host|network is unreachable|host is unreachable"
                           "|connection timed out|is the server running|no such file or directory"},
    {Refusal::Refused, "FATAL:"},
};

// The server a reason names as the library names an attempt, else the
// server given: "The database server (host, port N)", or of this computer
// (its local socket, or no host given).
QString serverNamed(const QString& said, qsizetype at, const QString& host, int port)
{
    // The first group is the host as it was given, the second the port; an address in brackets
    // between them is skipped.
    static const QRegularExpression tcp(
        QStringLiteral("connection to server at \"([^\"]*)\"(?: \\([^)]*\\))?, port (\\d+) failed:"));
    // Has no groups: for a server of this computer neither the socket's path nor the port is told.
    static const QRegularExpression local(QStringLiteral(
        "connection to server on socket \"[^\"]*\" failed:|connection to the server of this computer, port \\d+, "
        "failed:"));
    // Of all attempts named in the text, the one wanted starts last at or before the reason, since
    // the library names an attempt first and then says why it failed. With attempts at offsets 0
    // and 90 and a reason at 150, the one at 90 is taken.
    QRegularExpressionMatch named;
    qsizetype namedAt = -1;
    bool onThisComputer = false;
    for (const QRegularExpression* re : {&tcp, &local}) {
        for (auto it = re->globalMatch(said); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedStart() <= at && m.capturedStart() > namedAt) {
                named = m;
                namedAt = m.capturedStart();
                onThisComputer = re == &local;
            }
        }
    }
    if (namedAt >= 0) {
        if (onThisComputer)
            return QStringLiteral("The database server of this computer");
        return QStringLiteral("The database server (%1, port %2)").arg(named.captured(1), named.captured(2));
    }
    // libpq takes a host that begins with a slash as the directory of a local socket, so it is not
    // shown as a server's name.
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')))
        return QStringLiteral("The database server of this computer");
    // 5432 is PostgreSQL's standard port, told when the settings give none.
    return QStringLiteral("The database server (%1, port %2)").arg(host).arg(port > 0 ? port : 5432);
}

// The name a reason quotes (its first group that matched), as said.
QString quoted(const QString& said, const QRegularExpressionMatch& m)
{
    // A pattern with alternatives fills different groups, so the first one that is not empty
    // counts. The match was made on the blanked text; its offsets are used here to read the real
    // name from the original.
    for (int i = 1; i <= m.lastCapturedIndex(); ++i)
        if (m.hasCaptured(i) && m.capturedLength(i) > 0)
            return said.mid(m.capturedStart(i), m.capturedLength(i));
    return {};
}

// What was said with the names of the servers it tried blanked out, each
// in its place: a host named "ssl-db" or "refused" is no reason.
QString namesBlanked(const QString& said)
{
    // Covers the host, the address in brackets after it, and a name that could not be looked up.
    static const QRegularExpression names(QStringLiteral(
        "connection to server (?:at|on socket) \"([^\"]*)\"(?: \\(([^)]*)\\))?|could not translate host name "
        "\"([^\"]*)\""));
    QString plain = said;
    for (auto it = names.globalMatch(said); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Each name is replaced by as many underscores as it has characters, so "ssl-db" becomes
        // six of them. The equal length keeps the offsets of later matches right here, and lets
        // serverNamed and quoted apply offsets found in the blanked text to the original.
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            if (m.hasCaptured(i))
                plain.replace(m.capturedStart(i), m.capturedLength(i), QString(m.capturedLength(i), QLatin1Char('_')));
    }
    return plain;
}

} // namespace

// Finds the first row of kRefusals that fits, then the server that reason belongs to, then the
// name it quotes, and builds the message from these. The host and port given are used when the
// text names no attempt, and waitSeconds serves the timeout message alone.
QString notConnectedMessage(const QString& said, const QString& host, int port, int waitSeconds)
{
    Refusal kind = Refusal::Refused;
    QRegularExpressionMatch found;
    // Tells a match of the "FATAL:" row from no match at all, as kind is Refused in both cases.
    bool known = false;
    const QString plain = namesBlanked(said);
    // The table's order decides, not the place in the text. If one host refused the connection and
    // a second one said that the database does not exist, the second reason is found, as
    // NoDatabase stands above Unreachable.
    for (const RefusalSaid& r : kRefusals) {
        const QRegularExpression re(QLatin1String(r.pattern), QRegularExpression::CaseInsensitiveOption);
        found = re.match(plain);
        if (found.hasMatch()) {
            kind = r.kind;
            known = true;
            break;
        }
    }
    // With no known reason the end of the text is passed, which picks the last attempt named.
    const QString server = serverNamed(said, known ? found.capturedStart() : said.size(), host, port);
    const QString name = known ? quoted(said, found) : QString();
    const QString tryAgain = QStringLiteral("\r\nTry again once the server answers.");
    const QString checkSettings = QStringLiteral(
        "\r\nCheck the server's settings of this station (Server.ini), or ask the server's administrator.");
    const QString correctSettings = QStringLiteral(
        "\r\nCorrect the server's settings of this station (Server.ini, or the service file or environment they "
        "come from).");
    // Some patterns quote no login, such as the short pg_hba.conf one; the sentence then speaks of
    // this station's login.
    const QString login = name.isEmpty() ? QStringLiteral("this station's login") : QStringLiteral("the login %1").arg(name);
    // There is no default, so a compiler that warns about unhandled enumerators can point out a
    // new kind that has no message yet.
    switch (kind) {
    case Refusal::Starting:
        return server + QStringLiteral(" is starting or stopping and takes no connection now.") + tryAgain;
    case Refusal::Full:
        return server + QStringLiteral(" takes no more connections now: as many as it allows are open.")
               + QStringLiteral("\r\nTry again in a while; should it go on, ask the server's administrator.");
    case Refusal::NoDatabase:
        return server + QStringLiteral(" has no database named %1.").arg(name) + checkSettings;
    case Refusal::NoRole:
        return server + QStringLiteral(" has no login named %1.").arg(name) + checkSettings;
    case Refusal::NoPassword:
        return server + QStringLiteral(" asks for a password, and this station's settings give none for its login.")
               + checkSettings;
    case Refusal::LoginRefused:
        return server + QStringLiteral(" refused %1: the password is wrong, or the server does not take it from this "
                                       "station.")
                            .arg(login)
               + checkSettings;
    case Refusal::NotLetIn:
        // Both values go into one arg call, so a percent sign in the login is not taken for a
        // placeholder. The server ends its refusal with "no encryption" when the attempt was
        // unencrypted, and that is passed on because the same login may be let in with encryption.
        return server + QStringLiteral(" does not let this computer connect with %1 to that database%2.")
                            .arg(login, said.contains(QLatin1String("no encryption")) ? QStringLiteral(" without "
                                                                                                      "encryption")
                                                                                        : QString())
               + QStringLiteral("\r\nAsk the server's administrator to let this station in.");
    case Refusal::NotPermitted:
        return server + QStringLiteral(" does not let %1 connect to that database.").arg(login)
               + QStringLiteral("\r\nAsk the server's administrator to let this station's login in.");
    case Refusal::EncryptionNotOffered:
        return server + QStringLiteral(" offers no encrypted connection, and this station's settings require one.")
               + QStringLiteral("\r\nAsk the server's administrator to turn encryption on, or change the station's "
                                "requirement (sslmode).");
    case Refusal::Encryption:
        return server + QStringLiteral(" answered, but no encrypted connection to it could be agreed: its "
                                       "certificate or its encryption settings do not fit this station's.")
               + checkSettings;
    case Refusal::ReadOnly:
        return server + QStringLiteral(" takes no saves (its sessions are read-only), and this station's settings "
                                       "ask for a server that saves (target_session_attrs).")
               + checkSettings;
    case Refusal::NotReadOnly:
        return server + QStringLiteral(" takes saves, and this station's settings ask for a read-only server "
                                       "(target_session_attrs).")
               + checkSettings;
    case Refusal::Standby:
        return server + QStringLiteral(" is a standby server, and this station's settings ask for the primary "
                                       "(target_session_attrs).")
               + checkSettings;
    case Refusal::NotStandby:
        return server + QStringLiteral(" is not a standby server, and this station's settings ask for a standby "
                                       "(target_session_attrs).")
               + checkSettings;
    case Refusal::HostsUnmatched:
        return QStringLiteral("This station's server settings do not fit together: they give another number of "
                              "addresses (hostaddr) than of servers (host).")
               + correctSettings;
    case Refusal::PortsUnmatched:
        return QStringLiteral("This station's server settings do not fit together: they give another number of "
                              "ports than of servers.")
               + correctSettings;
    case Refusal::SessionKindUnknown:
        return QStringLiteral("This station's server settings ask for a kind of server the program does not know "
                              "(target_session_attrs %1).")
                   .arg(name)
               + correctSettings;
    case Refusal::SettingInvalid:
        // The name here is that of the setting, not its value: "invalid sslmode value" gives "
        // (sslmode)". A bad port number quotes nothing, and the brackets are left out.
        return QStringLiteral("This station's server settings have a value the connection does not take%1.")
                   .arg(name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name))
               + correctSettings;
    case Refusal::ClosedWhileMade:
        return server + QStringLiteral(" answered, then closed the connection as it was being made: it may be "
                                       "stopping or restarting.")
               + tryAgain;
    case Refusal::NameUnknown:
        return QStringLiteral("The database server's name %1 is not known on this network: it is not written as "
                              "the server is named, or the network's name service does not answer.")
                   .arg(name)
               + QStringLiteral("\r\nCheck the server's name in this station's settings (Server.ini), and the "
                                "network.");
    case Refusal::Unanswered:
        // A wait of zero or less means that the number of seconds is not known, so none is told.
        return server
               + (waitSeconds > 0 ? QStringLiteral(" did not answer within %1 seconds").arg(waitSeconds)
                                  : QStringLiteral(" did not answer within the station's wait"))
               + QStringLiteral(": it is stopped or too busy, or the network to it is down.") + tryAgain;
    case Refusal::Unreachable:
        return server + QStringLiteral(" cannot be reached: it is stopped, or the network to it is down.") + tryAgain;
    case Refusal::Refused:
        break;
    }
    // A server that said "FATAL:" did answer, so a refusal can be stated. Otherwise the sentence
    // below is built from the server's name without its leading "The ", which every result of
    // serverNamed has.
    if (known)
        return server + QStringLiteral(" refused this station's connection.") + checkSettings;
    // Nothing the program knows: neither an answer nor silence is told.
    return QStringLiteral("The connection to the %1 could not be made.")
               .arg(server.mid(QStringLiteral("The ").size()))
           + checkSettings;
}

// Stricter than the table's pattern: it wants the server's "FATAL:" in front and heeds case. The
// wide middle part also accepts a database name that contains quotes.
bool databaseMissing(const QString& said)
{
    static const QRegularExpression missing(QStringLiteral("FATAL:\\s+database \".*\" does not exist"));
    return missing.match(said).hasMatch();
}

// Lets the handler explain the missing database, and falls back to the caller's own message when
// there is no handler or it has nothing to say. The stop is passed through to the handler and not
// looked at here.
QString missingDatabaseMessage(const ConnectionParams& p, const QString& otherwise, WorkStop* stop)
{
    std::function<QString(const ConnectionParams&, WorkStop*)> handler;
    {
        // Copied under the lock and called after it, so a long-running handler does not hold up
        // other threads that read or set one.
        const QMutexLocker lock(&g_handlerLock);
        handler = g_missingDatabaseHandler;
    }
    const QString said = handler ? handler(p, stop) : QString();
    return said.isEmpty() ? otherwise : said;
}

QString missingFileMessage(const QString& path)
{
    return QStringLiteral("The database file %1 is not there: it was moved or removed.\r\nPut it back in the data "
                          "folder, or restore it from a backup copy.")
        .arg(QDir::toNativeSeparators(path));
}

// Replaces the earlier handler; an empty function brings back the caller's own message. A call
// already under way finishes with the copy it took.
void setMissingDatabaseHandler(std::function<QString(const ConnectionParams& p, WorkStop* stop)> handler)
{
    const QMutexLocker lock(&g_handlerLock);
    g_missingDatabaseHandler = std::move(handler);
}

// What the notice receiver writes and reason() reads. It is allocated on its own so that its
// address, which libpq is given, stays the same.
struct SessionEndNotices::Heard {
    mutable QMutex lock;
    // The code of the last notice that told of a session's end, empty if there was none since
    // listen.
    QString reason;
    // The receiver that was set before ours, to which each notice is passed on.
    PQnoticeReceiver before = nullptr;

    // Called by libpq for each notice, with the pointer that listen registered. It stores a reason
    // if the notice tells of an ending and then passes the notice on in either case, so the driver
    // still gets it.
    static void receive(void* self, const PGresult* notice)
    {
        auto* heard = static_cast<Heard*>(self);
        // A notice made by the client library itself may carry no SQLSTATE, and the result is then
        // null; endedBy goes by the text instead.
        const char* code = PQresultErrorField(notice, PG_DIAG_SQLSTATE);
        const QString reason =
            endedBy(QString::fromLatin1(code ? code : ""), QString::fromUtf8(PQresultErrorMessage(notice)));
        // An ordinary notice leaves a reason heard earlier in place.
        if (!reason.isEmpty()) {
            const QMutexLocker hold(&heard->lock);
            heard->reason = reason;
        }
        // The lock is released by now, so whatever the earlier receiver does cannot wait on it.
        if (heard->before)
            heard->before(nullptr, notice);
    }
};

SessionEndNotices::SessionEndNotices() : m_heard(std::make_unique<Heard>()) {}

// Defined here, where Heard is a complete type, as the unique_ptr needs for deleting it. From
// listen on libpq holds a plain pointer to Heard, so the connection has to be closed before this
// object goes.
SessionEndNotices::~SessionEndNotices() = default;

// To be called for each new connection. The old reason is cleared first, even when the pointer is
// null, so that the end of an earlier session is not told as the end of this one.
void SessionEndNotices::listen(void* pgConnection)
{
    {
        const QMutexLocker hold(&m_heard->lock);
        m_heard->reason.clear();
    }
    auto* c = static_cast<PGconn*>(pgConnection);
    if (!c)
        return;
    // The receiver before is the client library's own (the driver sets a
    // notice processor, which that receiver calls), and takes no argument.
    PQnoticeReceiver before = PQsetNoticeReceiver(c, &Heard::receive, m_heard.get());
    // On a second call for the same connection libpq returns our own receiver. Keeping that as the
    // one before would make receive call itself.
    if (before != &Heard::receive)
        m_heard->before = before;
}

// Returns a copy taken under the lock, as a notice may be arriving on the thread that is in a
// libpq call.
QString SessionEndNotices::reason() const
{
    const QMutexLocker hold(&m_heard->lock);
    return m_heard->reason;
}

// The last line has to begin with "Use Start Connection", here and in stoppedMessage, for
// withNextStep to be able to replace it.
QString unansweredMessage(int waitSeconds)
{
    return QStringLiteral("The server did not answer within %1 seconds: the connection to it is closed.\r\n"
                          "Use Start Connection once the server answers again.")
        .arg(waitSeconds);
}

QString stoppedMessage(int waitedSeconds)
{
    return QStringLiteral("The server had not answered for %1 seconds and the wait was stopped: the connection to it "
                          "is closed, and what was not saved is not kept.\r\n"
                          "Use Start Connection once the server answers again, then try again.")
        .arg(waitedSeconds);
}

// Swaps the line that tells the user to use Start Connection for another next step. What stands
// before it and any line after it are kept; nextStep is given without a line break.
QString withNextStep(const QString& ended, const QString& nextStep)
{
    // Every next step of these begins so, and ends its line.
    const qsizetype at = ended.indexOf(QLatin1String("\r\nUse Start Connection"));
    // A message without that line is returned as it is, and the next step is not added.
    if (at < 0)
        return ended;
    // The search starts two characters on, past the line break that opens the step itself;
    // otherwise it would find that one and the old step would stay in the message.
    const qsizetype after = ended.indexOf(QLatin1String("\r\n"), at + 2); // a commit's note stays
    return ended.left(at) + QStringLiteral("\r\n") + nextStep + (after >= 0 ? ended.mid(after) : QString());
}

// Begins with a line break so that it can be appended to a finished message; withNextStep takes
// that break as the end of the step before it.
QString commitUnknownNote()
{
    return QStringLiteral("\r\nThe save was being completed when the connection ended: whether the server kept it is "
                          "not known. Look for it before you save it again.");
}

// Takes SQLite's code as text. An empty or non-numeric one is not damage.
bool fileDamaged(const QString& sqliteCode)
{
    bool ok = false;
    // The low byte of an extended code is its primary code: 267 is 256 + 11 and so counts as 11.
    const int code = sqliteCode.toInt(&ok) & 0xff;
    return ok && (code == 11 || code == 26); // SQLITE_CORRUPT, SQLITE_NOTADB
}

QString damagedFileMessage(const QString& path, const QString& damage)
{
    // The three texts are put in by one arg call, so a percent sign with a digit in the path or
    // the engine's words stays as it is.
    return QStringLiteral("The database file %1 cannot be used: it is damaged (%2).\r\n%3")
        .arg(QDir::toNativeSeparators(path), damage, damagedFileAdvice(path));
}

// A clause to be set into a sentence, not a sentence of its own. For a file data.db it names
// data.db-journal, data.db-wal and data.db-shm. SQLite would take a journal or log left by the old
// file as belonging to the restored one and could write its pages into it.
QString putBackAlone(const QString& path)
{
    return QStringLiteral(
               "with nothing beside it of the file it replaces (%1-journal, %1-wal and %1-shm removed first)")
        .arg(QFileInfo(path).fileName());
}

// An empty function brings back the general advice of damagedFileAdvice.
void setDamagedFileHandler(std::function<QString(const QString& path)> handler)
{
    const QMutexLocker lock(&g_handlerLock);
    g_damagedFileHandler = std::move(handler);
}

namespace {
// The file there, but its disk read-only or its folder closed to new files
// (a file in WAL mode opens with its -shm and -wal beside it).
bool besideClosed(const QString& path)
{
    const QFileInfo file(path);
    // A file that is not there is another matter, with a message of its own in missingFileMessage.
    if (!file.exists())
        return false;
    const QStorageInfo disk(file.absolutePath());
    // If the disk cannot be determined, the folder's own permission decides.
    return (disk.isValid() && disk.isReadOnly()) || !QFileInfo(file.absolutePath()).isWritable();
}
} // namespace

// Sorts an SQLite failure by its code, then by its text; None means that it was no refusal of this
// kind. Unopened is recognised by code alone.
FileRefusal fileRefusal(const QString& sqliteCode, const QString& engineText, const QString& path)
{
    bool ok = false;
    // As in fileDamaged, extended codes are cut to the primary one: 264 is 256 + 8, and 8 is
    // SQLITE_READONLY.
    const int code = sqliteCode.toInt(&ok) & 0xff;
    if (ok && code == SQLITE_READONLY)
        return FileRefusal::ReadOnly;
    // SQLite gives this code for many causes, so it counts as a refusal only when the disk or the
    // folder is seen to be closed. Otherwise the checks go on.
    if (ok && code == SQLITE_CANTOPEN && besideClosed(path))
        return FileRefusal::Unopened;
    if (ok && code == SQLITE_FULL)
        return FileRefusal::Full;
    // A transaction's commit keeps the engine's text alone.
    const QString text = engineText.trimmed();
    // sqlite3_errstr gives the engine's standard text for a code, so no wording is repeated here.
    // The start is compared because the text may go on after it.
    if (text.startsWith(QLatin1String(sqlite3_errstr(SQLITE_READONLY))))
        return FileRefusal::ReadOnly;
    if (text.startsWith(QLatin1String(sqlite3_errstr(SQLITE_FULL))))
        return FileRefusal::Full;
    return FileRefusal::None;
}

// Looks at the file, its folder and its disk at the time of the call to say what stands in the
// way. None gives an empty text.
QString refusedWriteMessage(const QString& path, FileRefusal refusal)
{
    if (refusal == FileRefusal::None)
        return {};
    // Where the file truly is (a link followed), and the disk under it.
    const QFileInfo given(path);
    // canonicalFilePath follows links but is empty for a file that does not exist; the absolute
    // path is then used.
    const QString real = given.canonicalFilePath().isEmpty() ? given.absoluteFilePath() : given.canonicalFilePath();
    const QFileInfo file(real);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    const QStorageInfo disk(file.absolutePath());
    const QString mountedAt = disk.isValid() ? QDir::toNativeSeparators(disk.rootPath()) : folder;
    const QString named = QStringLiteral("The file %1 in the folder %2 cannot be %3: ")
                              .arg(file.fileName(), folder,
                                   refusal == FileRefusal::Unopened ? QStringLiteral("opened") : QStringLiteral("written"));
    if (refusal == FileRefusal::Full) {
        // Rounded down to whole KB, so 1536 free bytes are told as 1. An unknown or negative
        // figure becomes 0.
        const qint64 freeKb = disk.isValid() ? std::max<qint64>(0, disk.bytesAvailable()) / 1024 : 0;
        return named
               + QStringLiteral("the disk that holds it (%1) is full, %2 KB free.\r\n"
                                "Free some space on that disk, then try again.")
                     .arg(mountedAt)
                     .arg(freeKb);
    }
    // The widest cause is asked first: on a disk mounted read-only the file and the folder can
    // look unwritable too, and changing their permissions would not help. The last branch is for a
    // refusal that none of these checks explains.
    QString why;
    if (disk.isValid() && disk.isReadOnly())
        why = QStringLiteral("the disk that holds it (%1) is mounted read-only.").arg(mountedAt);
    else if (file.exists() && !file.isWritable())
        why = QStringLiteral("the file is read-only.");
    else if (!QFileInfo(file.absolutePath()).isWritable())
        why = QStringLiteral("its folder is read-only, and the file is used with files of its own beside it.");
    else
        why = QStringLiteral("the file, its folder or its disk is read-only.");
    return named + why
           + QStringLiteral("\r\nLet this computer's user write the file, its folder and its disk, then try again.");
}

// Words a failed read. A PostgreSQL error is told as it came, while an SQLite one is checked for
// damage, then for a refusal, and is otherwise told in its own words.
QString failedReadMessage(const Connection& cn, const QSqlError& e)
{
    if (cn.dialect().isPg())
        return e.text().trimmed();
    if (fileDamaged(e.nativeErrorCode())) {
        // The engine's own words are preferred, as text() may add the driver's; it is used when
        // the engine gave none.
        const QString damage = e.databaseText().trimmed();
        return damagedFileMessage(cn.params().database, damage.isEmpty() ? e.text().trimmed() : damage);
    }
    // A mere read can be refused as well, since opening a file in WAL mode may need to create
    // files beside it.
    if (const FileRefusal refusal = fileRefusal(e.nativeErrorCode(), e.databaseText(), cn.params().database);
        refusal != FileRefusal::None)
        return refusedWriteMessage(cn.params().database, refusal);
    return e.text().trimmed();
}

} // namespace platform
