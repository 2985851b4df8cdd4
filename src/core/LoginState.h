#pragma once
// The process-wide login state: connections, server values, the chosen
// company and financial year, the user, the mode flags, the slip headings and
// the hand-back values of lookups, record lists and master windows.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class Connection;
struct ConnectionParams;

struct LoginState {
    // Server values
    QString ServerName;
    QString DbLogin;
    QString DbPassword;
    QString MainDbName;
    QString DbDriver; // QSQLITE or QPSQL
    int DbPort = 0;

    // Company values
    int CompanyCode = 0;
    QString CompanyName;
    QString CompanyAdd1, CompanyAdd2, CompanyAdd3;
    QString CompanyGstNo, CompanyPanNo, CompanyPhoneLine, CompanyPrefix;
    double CompanyUperT = 0;
    QString CompanyPlace;
    QString CompanyWebLink, CompanyWebLogin, CompanyWebPw;
    QString CompanyBusinessType, CompanyBusinessDtl;
    QString CompanyState, CompanyLoc, CompanyPin;
    QString BillRemark1, BillRemark2, BillRemark3;
    QString CompanyRmk, CompanyDataPath, CompanyDataPrefix, CompanyFirmType;
    bool CompanyStockValidation = false, CompanyChlWiseProd = false, CompanyRateWithTax = false;
    QString CompanyTinNo;

    // Year values
    int CurrentYearId = 0;
    QString CurrentFinYear;
    QString YearCode;
    QString YearLabel;
    QString YearDbName;
    QDate FinYearFrom, FinYearTo, FinYearFrom2, FinYearTo2;
    bool EndYrP = false, CloseYrP = false, EndYrC = false, CloseYrC = false;

    // User values
    int LoginUserId = 0;
    QString LoginUserName;
    // The account logged in with (tbUserAccount.AccountKey, which the login
    // gives an account that has none; "" when it could not).
    QString LoginAccountKey;
    // tbUserAccount has AccountKey: a database made before it lacks it while
    // no server login that may add it has logged in, and rights then follow
    // the user's code alone, as they did before it.
    bool AccountKeys = true;
    bool CanChangeRate = false, CanChangeWeight = false, UserChlnEdit = false;
    bool UserShowOpBal = false, UserBalDisp = false;
    QString UserDeletePw;

    // Mode flags
    bool SuperSupervisorMode = false;
    bool IsOnline = false;

    // Hand-back values
    QString ViewSelectedId;
    QString HelpSelectedValue;
    QString HelpSelectedValue2;
    QStringList HelpSelectedRow;
    QString OnLineAddName;
    int OnLineAddId = 0;
    float DrillDownRow = 0;

    // Weight-slip headings
    QString SlipCompanyName, SlipAdd1, SlipAdd2, SlipAdd3;

    // Printer control strings, set at start-up from PrinterCodes. (The print
    // colour override lives with the printing primitives: PrintForeColor().)
    QString PrnCondensedOn, PrnCondensedOff, PrnBoldOn, PrnBoldOff;
    QString PrnUnderlineOn, PrnUnderlineOff, PrnDoubleWidthOn, PrnDoubleWidthOff;

    // Connections. CnYear is the same object as CnMain while tbYear names the
    // main database (two handles on one file would lock each other).
    std::shared_ptr<Connection> CnMain;
    std::shared_ptr<Connection> CnYear;
    std::shared_ptr<Connection> CnLocal;
};

// The one login state of the program; on the thread of a long work, the
// login values as they were when the work began (ThreadLogin).
LoginState& ls();
// Back to the initial values (texts empty, numbers 0, flags false, connections
// created but not open).
void resetLoginState();

// Main(): the printer control strings.
void SetPrinterStrings();

// Server values from the settings and Data.Ini's name.
void SetServerValues(const QString& mainDbName);

// Connection parameters of a database on the configured server: a file
// <name>.db in the data folder for SQLite, the database <name> on PostgreSQL,
// whose name is written in lower case there (as the server folds a name
// written without quotes), so QuarryOffice and quarryoffice name one
// database however a station's settings spell it.
ConnectionParams GetConnectionParams(const QString& dbName);
// The connection description of the main database (the password never shows).
QString GetConnectionString();

bool OpenMain();          // opens CnMain on MainDbName
bool OpenYear();          // opens CnYear on YearDbName (shares CnMain when it names the main database)

// A year kept in the main database says so in its row of tbYear by an empty
// DataBaseName, so that it follows the main database wherever that is
// restored or renamed; a year kept in a database of its own is named there.
// Whether a row's DataBaseName names the main database: empty, or the main
// database's own name (as the versions before wrote it).
bool NamesMainDatabase(const QString& yearDbName);
// The rows of tbYear that name the main database by its name made to say
// "the main database" (an empty DataBaseName), each only while it names it
// so. False with the connection's error: a row left as it was is read as
// before.
bool MarkYearsOfTheMain(Connection& main);
bool OpenLocal();         // opens CnLocal on Master.db of the data folder
Connection& CnMain();
Connection& CnYear();
Connection& CnLocal();

// Long work on a thread of its own reads and writes through connections it
// opened there (a connection serves the thread that opened it): while an
// object of this class lives, CnMain() and CnYear() called on its thread
// answer them, and CnLocal() `local` where one is given.
class ThreadConnections {
public:
    ThreadConnections(Connection& main, Connection& year, Connection* local = nullptr);
    ~ThreadConnections();
    ThreadConnections(const ThreadConnections&) = delete;
    ThreadConnections& operator=(const ThreadConnections&) = delete;

private:
    Connection* m_main;
    Connection* m_year;
    Connection* m_local;
};

// Long work on a thread of its own reads the login values as they were
// when it began, whatever the window's thread changes meanwhile (a company
// master saved, another company or year chosen): while an object of this
// class lives, ls() called on its thread answers the copy it holds, which
// nothing else reads or writes. The copy holds none of the program's
// connections: a work reads through connections of its own
// (ThreadConnections); CnMain(), CnYear() and CnLocal() called there
// otherwise answer connections of the copy's own, which are never opened.
class ThreadLogin {
public:
    // `values`: loginValues() as the work began.
    explicit ThreadLogin(LoginState values);
    ~ThreadLogin();
    ThreadLogin(const ThreadLogin&) = delete;
    ThreadLogin& operator=(const ThreadLogin&) = delete;

private:
    LoginState m_values;
    LoginState* m_before;
};
// The login values as they are now, without the connections: what a work
// about to begin is handed (taken on the window's thread).
LoginState loginValues();

// The value loaders of the login: false when the row is missing or unread (CnMain()'s error text tells which).
bool LoadYearValues(int yearId);
bool LoadCompanyValues(int companyCode, const QString& listedName);
bool LoadUserValues(const QString& userName); // flags of the TBuserACCOUNT row

// "2024-2025" -> "2425" and "24-25".
QString YearCodeOf(const QString& finYear);
QString YearLabelOf(const QString& finYear);
// "Phone No.: " + trimmed phone, or "".
QString PhoneLineOf(const QString& phone);
