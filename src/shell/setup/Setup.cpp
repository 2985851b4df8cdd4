/*
 * Finds out whether a site has been set up and carries out its first setup. FindSetupState goes by
 * the name in Data.Ini and, for a PostgreSQL station without one, by what the server holds.
 * RunSetup validates the values, makes the main database with its schema and first rows, then the
 * local database, and writes Data.Ini last, because a name there is what marks the site as set up.
 * Until then a failed step takes away what the setup made. Functions that take an error pointer
 * return false and put the reason there.
 */
#include "Setup.h"

#include "DataIni.h"
#include "ModuleList.h"
#include "core/LoginState.h"
#include "core/StartingMasters.h"
#include "core/schema/Schema.h"
#include "core/sitekey/SitePassword.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// The year runs from April to March: 31 March 2026 belongs to 2025-2026, 1 April 2026 to
// 2026-2027.
QString CurrentFinancialYear(const QDate& day)
{
    const int first = day.month() >= 4 ? day.year() : day.year() - 1;
    return QStringLiteral("%1-%2").arg(first).arg(first + 1);
}

// Spaces around the text are ignored. "2026-2027" gives 1 April 2026 and 31 March 2027; on failure
// neither date is touched, and either pointer may be null when only the check is wanted.
bool ParseFinancialYear(const QString& finYear, QDate* from, QDate* to)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{4})$"));
    const auto m = re.match(finYear.trimmed());
    if (!m.hasMatch())
        return false;
    const int a = m.captured(1).toInt();
    const int b = m.captured(2).toInt();
    if (b != a + 1 || a < 1900)
        return false;
    if (from)
        *from = QDate(a, 4, 1);
    if (to)
        *to = QDate(b, 3, 31);
    return true;
}

// A PostgreSQL station without Data.Ini looks for the site's database on the
// server: the one Server.ini names, else the setup's default name.
static SetupState findOnServer(const QString& name)
{
    // A database that opens is judged by its CompanyMast: at least one company means set up, no
    // table or no rows means never set up.
    SetServerValues(name);
    {
        Connection c;
        if (c.open(GetConnectionParams(name))) {
            // A read that fails learns nothing of the site: never a setup
            // due over a database that may hold one.
            const std::optional<bool> table = c.hasTable(QStringLiteral("CompanyMast"));
            if (!table)
                return SetupState::Unreachable;
            if (!*table)
                return SetupState::NeverSetUp;
            // A failed count would convert to 0 and look like an empty site, so ok is tested
            // before the number is used.
            bool ok = false;
            const int companies = c.scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyMast"), {}, &ok).toInt();
            if (!ok)
                return SetupState::Unreachable;
            return companies > 0 ? SetupState::SetUp : SetupState::NeverSetUp;
        }
    }
    // The server answers without that database: a site still to be set up.
    Connection server;
    // The postgres database normally exists on every server, so opening it tells a missing site
    // database from a server that cannot be reached.
    return server.open(GetConnectionParams(QStringLiteral("postgres"))) ? SetupState::NeverSetUp
                                                                         : SetupState::Unreachable;
}

// A name in Data.Ini is enough for SetUp; the database itself is not opened here. When the answer
// comes before any name is known, dbName is left as it was.
SetupState FindSetupState(QString* dbName)
{
    const QString fromIni = PeekDataIni();
    const AppEnv::ServerSettings server = AppEnv::serverSettings();
    QString name = fromIni;
    SetupState state = SetupState::SetUp;
    if (name.isEmpty()) {
        if (server.driver != QLatin1String("QPSQL"))
            return SetupState::NeverSetUp;
        name = server.database.isEmpty() ? DefaultDatabaseName() : server.database;
        state = findOnServer(name);
    }
    if (dbName)
        *dbName = name;
    return state;
}

// False covers an unreachable server as well as a site never set up; a caller that must tell them
// apart needs FindSetupState.
bool IsSetUp() { return FindSetupState() == SetupState::SetUp; }

// Takes the first letters of the words, up to three, skipping words that do not begin with A to Z:
// "Shree 7 Stone Quarry Works" gives SSQ. A name without such a word gives INV.
QString BillPrefixOf(const QString& company)
{
    QString prefix;
    for (const QString& word : company.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar c = word.at(0).toUpper();
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            prefix += c;
        if (prefix.size() == 3)
            break;
    }
    return prefix.isEmpty() ? QStringLiteral("INV") : prefix;
}

// Returns the first problem found, or an empty text when all values will do. Names are measured
// without the spaces around them, as insertRows stores them; passwords are measured as typed,
// spaces included.
QString ValidateSetup(const SetupValues& v)
{
    if (v.company.trimmed().isEmpty())
        return QStringLiteral("The company name is missing.");
    if (v.company.trimmed().size() > 100)
        return QStringLiteral("The company name is longer than 100 characters.");
    if (!ParseFinancialYear(v.finYear, nullptr, nullptr))
        return QStringLiteral("The financial year must be written as 2026-2027 (the second year one after the first).");
    if (v.sitePassword.isEmpty())
        return QStringLiteral("The site password is missing.");
    if (v.sitePassword.size() > 10)
        return QStringLiteral("The site password may have at most 10 characters.");
    if (v.user.trimmed().isEmpty())
        return QStringLiteral("The user name is missing.");
    if (v.user.trimmed().size() > 30)
        return QStringLiteral("The user name may have at most 30 characters.");
    if (v.password.isEmpty())
        return QStringLiteral("The user's password is missing.");
    if (v.password.size() > 30)
        return QStringLiteral("The user's password may have at most 30 characters.");
    // What a database server takes as a name without quotes.
    static const QRegularExpression dbName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!dbName.match(v.database).hasMatch())
        return QStringLiteral("The database name may hold only letters, digits and _, beginning with a letter.");
    // PostgreSQL cuts identifiers longer than 63 bytes, and the characters allowed above take one
    // byte each.
    if (v.database.size() > 63)
        return QStringLiteral("The database name may have at most 63 characters.");
    return {};
}

static bool fail(QString* error, const QString& msg)
{
    if (error)
        *error = msg;
    return false;
}

// All first rows go in under one transaction. Each failure returns before the commit, so a company
// is never committed without its year, user and modules.
static bool insertRows(Connection& c, const SetupValues& v, QString* error)
{
    QDate from, to;
    // The result is not tested because RunSetup has already had ValidateSetup accept the same
    // text.
    ParseFinancialYear(v.finYear, &from, &to);
    TransactionGuard tr(c);
    const Dialect& d = c.dialect();
    auto run = [&](const QString& sql, const QVariantList& vals) {
        if (!c.exec(sql, vals)) {
            if (error)
                *error = c.errorText();
            return false;
        }
        return true;
    };
    // Every value the company master requires: the data prefix names the
    // company's database (its first 20 characters, all the column holds),
    // the data path its folder.
    if (!run(QStringLiteral("INSERT INTO CompanyMast (ccode, cname, Prefix, UperT, DataPrefix, DataPath) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {1, v.company.trimmed(), BillPrefixOf(v.company), 0, v.database.left(20),
              QDir::toNativeSeparators(AppEnv::home())}))
        return false;
    // The first year is kept in the main database: its row says so by an
    // empty database name (NamesMainDatabase), whatever the main one is named.
    if (!run(QStringLiteral("INSERT INTO tbYear (YearId, cocode, finyear, FromDate, ToDate, DataBaseName, "
                            "EndYrC, CloseYrC, EndYrP, CloseYrP) VALUES (?, ?, ?, ?, ?, '', 0, 0, 0, 0)"),
             {1, 1, v.finYear.trimmed(), from, to}))
        return false;
    if (!run(QStringLiteral("INSERT INTO SoftwarePassward (Passward, NormalPw, SupervisorPw, sSupervisorPw, ChangPw) "
                            "VALUES (?, 1, 0, 0, 0)"),
             {SitePasswordHash(v.sitePassword)}))
        return false;
    // The first user gets id 1, with the trimmed name serving as full name too. The password is
    // stored only as the hash.
    if (!run(QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, FullName, Designation, Password, BalDisp, "
                            "ShowOpBal, ChlnEdit, ChangeRate, ChangeWeight, UserDelPW, ExpBill) "
                            "VALUES (?, ?, ?, ?, ?, 0, 0, 0, 1, 1, ?, 0)"),
             {1, v.user.trimmed(), v.user.trimmed(), QStringLiteral("Administrator"),
              Secrets::hashPassword(v.password), QString()}))
        return false;
    // INDEX is an SQL keyword, so the column's name goes through the dialect instead of being
    // written plainly.
    const QString modSql = QStringLiteral("INSERT INTO tbModule (ModuleId, ParentId, ModuleName, Menu_Name, %1, AED, PE) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)")
                               .arg(d.ident(QStringLiteral("Index")));
    for (const ModuleRow& m : defaultModules()) {
        if (!run(modSql, {m.moduleId, m.parentId, QString::fromUtf8(m.name), QString::fromUtf8(m.menu), m.index,
                          m.aed ? 1 : 0, m.pe ? 1 : 0}))
            return false;
    }
    // Only a main schema that declares this table gets the row; without the test the insert would
    // fail and end the whole setup.
    if (schema::find(schema::Db::Main, QStringLiteral("MsCommSeting"))) {
        if (!run(QStringLiteral("INSERT INTO MsCommSeting (CommPortNo, setting, InBufferSize, OutBufferSize, RThreshold, "
                                "InputLen, ParityReplace, InterValTime, ResultLen, LblMidStart, pCOPY) "
                                "VALUES (1, '2400,N,8,1', 1024, 100, 6, 10, '?', 10, 5, 2, 2)"),
                 {}))
            return false;
    }
    // The starting masters use the same connection before the commit, so they stand or fall with
    // the rows above.
    if (v.startingMasters && !WriteStartingMasters(c, v.company, error))
        return false;
    if (!tr.commit())
        return fail(error, c.errorText());
    return true;
}

// PostgreSQL: the database is made on the server when it is not there yet;
// created tells whether this call made it.
static bool ensurePgDatabase(const QString& name, bool* created, QString* error)
{
    *created = false;
    // CREATE DATABASE needs a connection to a database that already exists, hence postgres.
    Connection c;
    if (!c.open(GetConnectionParams(QStringLiteral("postgres"))))
        return fail(error, c.errorText());
    // The name on the server comes from the connection parameters, as in dropPgDatabase, so both
    // work on the same database.
    const QString onServer = GetConnectionParams(name).database;
    bool read = false;
    const QVariant have = c.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {onServer}, &read);
    // A failed query also yields no value; it must not be taken for a database that is absent.
    if (!read)
        return fail(error, c.errorText());
    if (have.isValid())
        return true;
    // The name was checked to hold only letters, digits and _.
    if (!c.exec(QStringLiteral("CREATE DATABASE ") + onServer))
        return fail(error, c.errorText());
    *created = true;
    return true;
}

// A database this setup made and could not finish is taken away again.
static void dropPgDatabase(const QString& name)
{
    // PostgreSQL does not drop a database while connections to it are open, so this connects to
    // postgres and RunSetup closes its own connection first.
    Connection c;
    if (c.open(GetConnectionParams(QStringLiteral("postgres"))))
        c.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + GetConnectionParams(name).database);
}

// The order matters: all refusals that need no database come first, then the main database, the
// local one and Data.Ini.
bool RunSetup(const SetupValues& v, QString* error)
{
    const QString problem = ValidateSetup(v);
    if (!problem.isEmpty())
        return fail(error, problem);
    const QString settings = AppEnv::serverSettingsProblem();
    if (!settings.isEmpty())
        return fail(error, settings);
    // A server database that holds a company already is refused below, by
    // the name this setup makes, whatever another name would find.
    if (!PeekDataIni().isEmpty())
        return fail(error, QStringLiteral("This data folder is already set up (%1).").arg(AppEnv::home()));

    if (!QFile::exists(AppEnv::path(QStringLiteral("Server.ini"))))
        AppEnv::writeServerSettings(AppEnv::serverSettings());
    SetServerValues(v.database);
    const ConnectionParams p = GetConnectionParams(v.database);
    const bool sqlite = p.driver == QLatin1String("QSQLITE");
    const QString localFile = AppEnv::path(QStringLiteral("Master.db"));
    // This test must stay ahead of every cleanup() call: cleanup deletes p.database, which is
    // right only for a file that was not there before.
    if (sqlite && QFile::exists(p.database))
        return fail(error, QStringLiteral("%1 already exists.").arg(p.database));
    static const QStringList serversOwn{QStringLiteral("postgres"), QStringLiteral("template0"),
                                        QStringLiteral("template1")};
    if (!sqlite && serversOwn.contains(p.database))
        return fail(error, QStringLiteral("The database name %1 is the server's own database: choose another "
                                          "(database= in Server.ini).")
                               .arg(v.database));

    bool created = false;
    // Undoes what this run made. The SQLite file goes with its write-ahead log and shared-memory
    // files; a PostgreSQL database goes only if this run created it, so one that was already on
    // the server is kept.
    auto cleanup = [&] {
        if (sqlite) {
            QFile::remove(p.database);
            QFile::remove(p.database + QStringLiteral("-wal"));
            QFile::remove(p.database + QStringLiteral("-shm"));
        } else if (created) {
            dropPgDatabase(v.database);
        }
        QFile::remove(localFile);
    };

    // No cleanup is needed on failure, as no database has been made by then.
    if (!sqlite && !ensurePgDatabase(v.database, &created, error))
        return false;
    {
        Connection c;
        if (!c.open(p)) {
            cleanup();
            return fail(error, QStringLiteral("The main database cannot be opened: ") + c.errorText());
        }
        if (!sqlite) {
            const std::optional<bool> table = c.hasTable(QStringLiteral("CompanyMast"));
            // ok starts as whether the table lookup worked. A missing table leaves it true with a
            // count of 0, so the setup goes on; only a table that is there lets scalar() set it
            // anew.
            bool ok = table.has_value();
            const int companies =
                table && *table ? c.scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyMast"), {}, &ok).toInt() : 0;
            if (!ok) {
                // The text is fetched before close() so that it is still that of the failed read.
                const QString why = c.errorText();
                c.close();
                cleanup();
                return fail(error, QStringLiteral("The main database cannot be read: ") + why);
            }
            // Returns without cleanup: a database holding a company was there before this setup
            // and must stay.
            if (companies > 0)
                return fail(error, QStringLiteral("The database %1 already holds a company.").arg(v.database));
        }
        // The connection is closed before cleanup because an open one would block the drop on
        // PostgreSQL, and Windows does not delete a file that is in use.
        if (!CreateMainSchema(c, error) || !insertRows(c, v, error)) {
            c.close();
            cleanup();
            return false;
        }
    }
    {
        Connection local;
        ConnectionParams lp;
        lp.database = localFile;
        if (!local.open(lp) || !CreateLocalSchema(local, error)) {
            // CreateLocalSchema gives its own reason; when only the opening failed the text is
            // still empty and the connection's is used.
            if (error && error->isEmpty())
                *error = local.errorText();
            local.close();
            cleanup();
            return false;
        }
    }
    // Both connections have gone out of scope here, so cleanup can remove the databases if the
    // name cannot be written.
    if (!WriteDataIni(v.database)) {
        cleanup();
        return fail(error, QStringLiteral("Data.Ini cannot be written in %1.").arg(AppEnv::home()));
    }
    return true;
}

// An existing file is accepted by its presence alone; its tables are not looked at.
bool EnsureLocalDatabase(QString* error)
{
    const QString file = AppEnv::path(QStringLiteral("Master.db"));
    if (QFile::exists(file))
        return true;
    Connection local;
    ConnectionParams p;
    p.database = file;
    if (!local.open(p))
        return fail(error, local.errorText());
    if (!CreateLocalSchema(local, error)) {
        local.close();
        // A half-made file must go, or the next call would find it and report success.
        QFile::remove(file);
        return false;
    }
    return true;
}
