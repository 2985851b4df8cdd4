/*
 * Holds the login of the program (company, year, user, server and the connections) and fills it
 * from the main database. ls() gives the state in force on the calling thread: the shared one, or
 * a ThreadLogin's own. The server values come first, since GetConnectionParams builds on them;
 * then OpenMain, the Load functions that read through CnMain, and OpenYear, which needs the
 * database name that LoadYearValues finds. CnMain(), CnYear() and CnLocal() hand out the
 * connections of the state, unless ThreadConnections has put others in their place on that thread.
 */
#include "LoginState.h"

#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/ConnectionLoss.h"
#include "platform/Secrets.h"
#include "platform/print/PrinterCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <mutex>
#include <utility>
#include <vector>

namespace {
void closeAtExit();

// Never destroyed with the other statics: the connections are closed while
// the application (and the SQL drivers) still exist.
LoginState& instance()
{
    static LoginState* s = [] {
        // Qt runs post routines while the application object is being destroyed, which is early
        // enough to close the connections.
        qAddPostRoutine(closeAtExit);
        return new LoginState;
    }();
    return *s;
}

// Assigning an empty state lets go of the shared pointers, and with the last holder a connection
// goes too. It uses instance() and not ls(), which would make new connections at once.
void closeAtExit() { instance() = LoginState(); }

// Fills just the pointers that are null, so a CnYear that OpenYear has made the same as CnMain
// stays shared.
void ensureConnections(LoginState& s)
{
    if (!s.CnMain)
        s.CnMain = std::make_shared<Connection>();
    if (!s.CnYear)
        s.CnYear = std::make_shared<Connection>();
    if (!s.CnLocal)
        s.CnLocal = std::make_shared<Connection>();
}

QString text(const QSqlQuery& q, const char* col)
{
    const QVariant v = q.value(QLatin1String(col));
    return v.isNull() ? QString() : v.toString();
}

// NULL is false; "True" in any case and numbers other than 0, such as 1 or -1, are true. Other
// words, "yes" among them, have no number and count as false.
bool flag(const QSqlQuery& q, const char* col)
{
    const QVariant v = q.value(QLatin1String(col));
    if (v.isNull())
        return false;
    const QString s = v.toString().trimmed().toLower();
    return s == QLatin1String("true") || s.toInt() != 0;
}

QDate date(const QSqlQuery& q, const char* col)
{
    const QVariant v = q.value(QLatin1String(col));
    if (v.isNull())
        return {};
    if (v.canConvert<QDate>() && v.toDate().isValid())
        return v.toDate();
    // For a date kept as text the first ten characters are enough: "2024-04-01 00:00:00" gives 1
    // April 2024. Text that is no ISO date gives an invalid QDate.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}
} // namespace

namespace {
// Null on a thread without a ThreadLogin, which then works on the shared state.
thread_local LoginState* t_login = nullptr;
} // namespace

LoginState& ls()
{
    LoginState& s = t_login ? *t_login : instance();
    ensureConnections(s);
    return s;
}

LoginState loginValues()
{
    LoginState values = ls();
    // Without these resets the copy would share its connections with the thread it came from, and
    // a Qt SQL connection may be used only on the thread that made it. The first ls() under a
    // ThreadLogin makes new ones.
    values.CnMain.reset();
    values.CnYear.reset();
    values.CnLocal.reset();
    return values;
}

// From here ls() on this thread gives m_values, so the object must stay alive, and on this thread,
// while the work uses it. The login in force before is kept and put back at the end, so logins may
// be nested if they end in reverse order.
ThreadLogin::ThreadLogin(LoginState values) : m_values(std::move(values)), m_before(t_login) { t_login = &m_values; }

ThreadLogin::~ThreadLogin() { t_login = m_before; }

void resetLoginState()
{
    Secrets::clearDataKey();
    // Clears the shared state, even when a ThreadLogin is in force on the calling thread.
    instance() = LoginState();
    ensureConnections(instance());
}

void SetPrinterStrings()
{
    LoginState& s = ls();
    s.PrnCondensedOn = PrinterCodes::condensedOn();
    s.PrnCondensedOff = PrinterCodes::condensedOff();
    s.PrnBoldOn = PrinterCodes::boldOn();
    s.PrnBoldOff = PrinterCodes::boldOff();
    s.PrnUnderlineOn = PrinterCodes::underlineOn();
    s.PrnUnderlineOff = PrinterCodes::underlineOff();
    s.PrnDoubleWidthOn = PrinterCodes::doubleWidthOn();
    s.PrnDoubleWidthOff = PrinterCodes::doubleWidthOff();
}

void SetServerValues(const QString& mainDbName)
{
    LoginState& s = ls();
    const AppEnv::ServerSettings v = AppEnv::serverSettings();
    s.MainDbName = mainDbName;
    s.DbDriver = v.driver;
    s.DbPort = v.port;
    // The port is joined behind the last comma, where GetConnectionParams cuts it off again: host
    // "a,b" and port 5432 give "a,b,5432", and "a,b" comes back as the host.
    s.ServerName = v.host + QLatin1Char(',') + QString::number(v.port);
    s.DbLogin = v.login;
    s.DbPassword = v.password;
}

// Turns a database name into what Connection::open needs, by the driver of the login. With no
// driver set it is SQLite, and the name becomes a .db file in the data folder; host, port and
// login are filled for PostgreSQL alone.
ConnectionParams GetConnectionParams(const QString& dbName)
{
    const LoginState& s = ls();
    ConnectionParams p;
    p.driver = s.DbDriver.isEmpty() ? QStringLiteral("QSQLITE") : s.DbDriver;
    if (p.driver == QLatin1String("QPSQL")) {
        p.database = dbName.trimmed().toLower();
        // "host,port": the host may be a list of its own ("a,b").
        p.host = s.ServerName.section(QLatin1Char(','), 0, -2);
        p.port = s.DbPort;
        p.login = s.DbLogin;
        p.password = s.DbPassword;
    } else {
        p.database = AppEnv::path(dbName + QStringLiteral(".db"));
    }
    return p;
}

QString GetConnectionString()
{
    const LoginState& s = ls();
    const ConnectionParams p = GetConnectionParams(s.MainDbName);
    // The text names the user but leaves the password out.
    if (p.driver == QLatin1String("QPSQL"))
        return QStringLiteral("Driver=%1;User ID=%2;Initial Catalog=%3;Data Source=%4")
            .arg(p.driver, s.DbLogin, s.MainDbName, s.ServerName);
    return QStringLiteral("Driver=%1;Data Source=%2").arg(p.driver, p.database);
}

static bool mainFileMissing(const ConnectionParams& p)
{
    return p.driver == QLatin1String("QSQLITE") && !QFileInfo::exists(p.database);
}

// The database of the year logged in that is not there (named by the
// year's row of tbYear, or gone with the year's row when the year was
// removed at this station or another, while this one was in it or a work
// of it was beginning): the clerk is told which year and which database.
// "" for any other database, or while the main database does not say. The
// look goes with the stop of the work that found the year missing, so that
// its Cancel and the program's Exit reach it as they reach the work's own.
static QString missingYearMessage(const ConnectionParams& missing, WorkStop* stop)
{
    const LoginState& s = ls();
    ConnectionParams main = GetConnectionParams(s.MainDbName);
    // Databases are compared as GetConnectionParams resolves them, not by the names as typed. A
    // missing main database also ends here, so the look below cannot lead to a second look when
    // the main is gone too.
    if (NamesMainDatabase(s.YearDbName) || s.CurrentYearId == 0 || missing.driver != main.driver
        || missing.database == main.database || missing.database != GetConnectionParams(s.YearDbName).database)
        return {};
    main.existing = true;
    Connection look;
    if (stop)
        look.setWorkStop(stop);
    // ok first tells whether the main opened and then whether the query ran. If both went well and
    // the value is still invalid, the year has no row any more, which is the first message; a row
    // that is there leads to the other two.
    bool ok = look.open(main);
    const QVariant still =
        ok ? look.scalar(QStringLiteral("SELECT 1 FROM tbYear WHERE YearId = ?"), {s.CurrentYearId}, &ok) : QVariant();
    if (!ok)
        return {};
    if (!still.isValid())
        return QStringLiteral("The year %1 was removed (Remove A/c Year), at this station or another: its database %2 "
                              "is no longer there.\r\nChoose another year with Change Company or Accounting Year.")
            .arg(s.CurrentFinYear, s.YearDbName);
    if (missing.driver == QLatin1String("QPSQL"))
        return QStringLiteral("The year %1 is kept in the database %2, as its row in the list of years (tbYear, "
                              "DataBaseName) names it, and the server has no database of that name.\r\nRestore that "
                              "database from its backup under that name, or write the name it was restored under "
                              "into the year's row. Meanwhile choose another year.")
            .arg(s.CurrentFinYear, s.YearDbName.trimmed());
    return QStringLiteral("The year %1 is kept in the data file %2, as its row in the list of years (tbYear, "
                          "DataBaseName) names it, and that file is not there.\r\nPut the file back from its backup "
                          "copy under that name, or write the name it was put back under into the year's row. "
                          "Meanwhile choose another year.")
        .arg(s.CurrentFinYear, QDir::toNativeSeparators(missing.database));
}

bool OpenMain()
{
    static std::once_flag told;
    // Registered once for the whole program, however often or from whichever thread OpenMain is
    // called.
    std::call_once(told, [] { platform::setMissingDatabaseHandler(missingYearMessage); });
    LoginState& s = ls();
    if (s.MainDbName.trimmed().isEmpty())
        return false;
    ConnectionParams p = GetConnectionParams(s.MainDbName);
    p.existing = true;
    // An SQLite "server" that is not there is unreachable, not a new empty database.
    if (mainFileMissing(p))
        return false;
    return s.CnMain->open(p);
}

bool OpenYear()
{
    LoginState& s = ls();
    if (NamesMainDatabase(s.YearDbName)) {
        // A year kept in the main database shares the main's connection instead of opening a
        // second one to the same data.
        s.CnYear = s.CnMain;
        return s.CnMain->ensureOpen();
    }
    // The year must get a connection of its own before open below. Otherwise, coming from a year
    // kept in the main database, open would turn the main's connection to the year's database.
    if (s.CnYear == s.CnMain)
        s.CnYear = std::make_shared<Connection>();
    // A year's database or data file that is not there is told as such
    // (missingYearMessage), never made anew.
    ConnectionParams p = GetConnectionParams(s.YearDbName);
    p.existing = true;
    return s.CnYear->open(p);
}

bool NamesMainDatabase(const QString& yearDbName)
{
    // An empty name means the main database. Otherwise the names are compared without regard to
    // case, and then by the database they lead to.
    const QString year = yearDbName.trimmed(), main = ls().MainDbName.trimmed();
    return year.isEmpty() || year.compare(main, Qt::CaseInsensitive) == 0
           || GetConnectionParams(year).database == GetConnectionParams(main).database;
}

bool MarkYearsOfTheMain(Connection& main)
{
    // The rows are gathered first and changed after the read has ended, so the table is not
    // updated under a running query.
    std::vector<std::pair<QVariant, QString>> named;
    const bool read =
        main.forEachRow(QStringLiteral("SELECT YearId, DataBaseName FROM tbYear"), {}, [&](const QSqlQuery& q) {
            const QString name = q.value(1).toString();
            // A row with an empty name already stands for the main database and needs no change.
            if (!name.isEmpty() && NamesMainDatabase(name))
                named.emplace_back(q.value(0), name);
            return true;
        });
    if (!read)
        return false;
    for (const auto& [yearId, name] : named)
        if (!main.exec(QStringLiteral("UPDATE tbYear SET DataBaseName = '' WHERE YearId = ? AND DataBaseName = ?"),
                       {yearId, name}))
            return false;
    return true;
}

// The local database is the SQLite file Master.db in the data folder, whichever driver the main
// database uses.
bool OpenLocal()
{
    ConnectionParams p;
    p.driver = QStringLiteral("QSQLITE");
    p.database = AppEnv::path(QStringLiteral("Master.db"));
    return ls().CnLocal->open(p);
}

namespace {
// Replacements for this thread, looked at before the login's own connections. OpenMain, OpenYear
// and the Load functions go through ls() and do not see them.
thread_local Connection* t_main = nullptr;
thread_local Connection* t_year = nullptr;
thread_local Connection* t_local = nullptr;
} // namespace

Connection& CnMain() { return t_main ? *t_main : *ls().CnMain; }
Connection& CnYear() { return t_year ? *t_year : *ls().CnYear; }

// The connections are held by pointer and must outlive this object. Without a local one, CnLocal()
// goes on giving what it gave before.
ThreadConnections::ThreadConnections(Connection& main, Connection& year, Connection* local)
    : m_main(t_main), m_year(t_year), m_local(t_local)
{
    t_main = &main;
    t_year = &year;
    if (local)
        t_local = local;
}

ThreadConnections::~ThreadConnections()
{
    t_main = m_main;
    t_year = m_year;
    t_local = m_local;
}
Connection& CnLocal() { return t_local ? *t_local : *ls().CnLocal; }

QString YearCodeOf(const QString& finYear)
{
    const QString t = finYear.trimmed();
    // The last two digits of both years: "2024-2025" gives "24" and "25", so 2425. YearLabelOf
    // makes 24-25 of the same text.
    return finYear.mid(2, 2) + t.right(2);
}

QString YearLabelOf(const QString& finYear)
{
    const QString t = finYear.trimmed();
    return finYear.mid(2, 2) + QLatin1Char('-') + t.right(2);
}

QString PhoneLineOf(const QString& phone)
{
    const QString p = phone.trimmed();
    return p.isEmpty() ? QString() : QStringLiteral("Phone No.: ") + p;
}

// A row that could not be read leaves its values as they were, and CnMain()'s
// error text tells why (it is empty for a row that is not there).
bool LoadYearValues(int yearId)
{
    LoginState& s = ls();
    if (!s.CnMain->ensureOpen())
        return false;
    bool read = false;
    QSqlQuery q = s.CnMain->query(QStringLiteral("SELECT * FROM tbYear WHERE YearId = ?"), {yearId}, &read);
    if (!read || !q.next())
        return false;
    s.CurrentYearId = q.value(QStringLiteral("YearId")).toInt();
    s.CurrentFinYear = text(q, "FinYear");
    // The code and the label are made from CurrentFinYear, so that has to be set first.
    s.YearCode = YearCodeOf(s.CurrentFinYear);
    s.YearLabel = YearLabelOf(s.CurrentFinYear);
    s.YearDbName = text(q, "DataBaseName");
    s.FinYearFrom = s.FinYearFrom2 = date(q, "FromDate");
    s.FinYearTo = s.FinYearTo2 = date(q, "ToDate");
    s.EndYrP = flag(q, "EndYrP");
    s.CloseYrP = flag(q, "CloseYrP");
    s.EndYrC = flag(q, "EndYrC");
    s.CloseYrC = flag(q, "CloseYrC");
    return true;
}

bool LoadCompanyValues(int companyCode, const QString& listedName)
{
    LoginState& s = ls();
    // Set before anything is read, so the code changes even when false is returned; the other
    // company values change once the row has been found.
    s.CompanyCode = companyCode;
    if (!s.CnMain->ensureOpen())
        return false;
    bool read = false;
    QSqlQuery q = s.CnMain->query(QStringLiteral("SELECT * FROM CompanyMast WHERE ccode = ?"), {companyCode}, &read);
    if (!read || !q.next())
        return false;
    s.CompanyAdd1 = text(q, "Add1");
    s.CompanyAdd2 = text(q, "Add2");
    s.CompanyAdd3 = text(q, "Add3");
    s.CompanyGstNo = text(q, "GSTNo").trimmed();
    s.CompanyPanNo = text(q, "PanNo");
    s.CompanyPhoneLine = PhoneLineOf(text(q, "Phone"));
    s.CompanyPrefix = text(q, "Prefix");
    // An empty or unreadable value becomes 0.
    s.CompanyUperT = text(q, "UperT").trimmed().toDouble();
    s.CompanyPlace = text(q, "Place");
    s.CompanyWebLink = text(q, "WebLink");
    s.CompanyWebLogin = text(q, "WebLogin");
    s.CompanyWebPw = text(q, "WebPw");
    s.CompanyBusinessType = text(q, "BusinessType");
    s.CompanyBusinessDtl = text(q, "BusinessDtl");
    s.CompanyState = text(q, "State");
    s.CompanyLoc = text(q, "Loc");
    s.CompanyPin = text(q, "Pin");
    s.BillRemark1 = text(q, "BRmk1");
    s.BillRemark2 = text(q, "BRmk2");
    // This value and CompanyTinNo below are not read from the row; clearing them keeps those of a
    // company loaded earlier from staying on.
    s.BillRemark3.clear();
    s.CompanyRmk = text(q, "Rmk");
    s.CompanyDataPath = text(q, "DataPath");
    s.CompanyDataPrefix = text(q, "DataPrefix");
    s.CompanyFirmType = text(q, "FirmType");
    s.CompanyStockValidation = flag(q, "StockValidation");
    s.CompanyChlWiseProd = flag(q, "ChlWiseProd");
    s.CompanyRateWithTax = flag(q, "RateWithTax");
    s.CompanyTinNo.clear();
    // The name is the one the caller passes in, not a column of the row.
    s.CompanyName = listedName;
    return true;
}

bool LoadUserValues(const QString& userName)
{
    LoginState& s = ls();
    if (!s.CnMain->ensureOpen())
        return false;
    bool read = false;
    // The user name is matched without regard to case, in the way of the connected database.
    QSqlQuery q = s.CnMain->query(
        QStringLiteral("SELECT * FROM tbUserAccount WHERE ") + s.CnMain->dialect().ciEquals(QStringLiteral("UserName")),
        {userName}, &read);
    if (!read || !q.next())
        return false;
    // The rights are replaced once the row has been read; after a false result those loaded before
    // still stand.
    s.UserBalDisp = flag(q, "BalDisp");
    s.UserShowOpBal = flag(q, "ShowOpBal");
    s.UserChlnEdit = flag(q, "ChlnEdit");
    s.CanChangeRate = flag(q, "ChangeRate");
    s.CanChangeWeight = flag(q, "ChangeWeight");
    s.UserDeletePw = text(q, "UserDelPW");
    return true;
}
