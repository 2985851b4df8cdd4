#pragma once
// The financial years of tbYear: the company and year lists, the proposal and
// creation of the year that follows, the change of the running program to
// another company and year, and the removal of a year.
//
// Main and year database are one in use: a new year is a new tbYear row on
// the database of the year before; removing a year deletes its row and drops
// its database only when that database is its own (no other year names it,
// it is neither the main database nor the one in use) and a year database:
// on SQLite a file of the data folder holding the year's tables, never the
// folder's other files; on the server, never the server's own databases.
#include <QDate>
#include <QList>
#include <QString>

class Connection;

namespace years {

struct CompanyItem {
    int code = 0;
    QString name;
};
struct YearItem {
    int yearId = 0;
    QString finYear;
};
// "select ccode,cname from CompanyMast", and a company's years latest first.
bool loadCompanies(Connection& cn, QList<CompanyItem>* out);
bool loadYears(Connection& cn, int coCode, QList<YearItem>* out);

// ---- new year --------------------------------------------------------------
// The year that follows: the day and month of the shown dates with the years
// of the label "yyyy-yyyy" plus one (a day that the new month lacks becomes
// its last day). Not ok when the label is not of that form or a date is
// invalid.
struct Proposal {
    bool ok = false;
    QDate from, to;
};
Proposal proposeNextYear(const QString& oldFinYear, const QDate& shownFrom, const QDate& shownTo);
// The end of a year that starts on that day: one year later, less one day.
QDate yearEndFrom(const QDate& start);
// "yyyy-yyyy" from the calendar years of the two dates.
QString finYearOf(const QDate& from, const QDate& to);

// True when the company has a year starting on that day; *failed tells a
// query failure apart.
bool yearExists(Connection& cn, int coCode, const QDate& from, bool* failed = nullptr);

// The highest YearId a year can take (a 16-bit number).
constexpr int kMaxYearId = 32767;

struct NewYearOutcome {
    bool ok = false;
    bool existed = false; // the company has that year already: nothing written
    int yearId = 0;
    QString errorText;    // on failure: the error's description
    QString errorNumber;  // and its number
};
// Adds the year row (highest YearId of all companies plus one, 1 for an
// empty table) in one transaction: the company, the dates, the label of
// their years, the database name (empty where it names the main database:
// NamesMainDatabase), four zero flags. A year that another
// station made meanwhile is found, not written twice (existed).
NewYearOutcome createYear(Connection& cn, int coCode, const QDate& from, const QDate& to, const QString& dbName);

// ---- change of company or year --------------------------------------------
// Fills the login state's year values from the year row and its company
// values from the company row (each left as it was when its row is missing),
// sets the company code and the listed name, and reopens the year
// connection. When the year connection cannot be opened, the login state is
// put back as it was and *error tells why.
bool ChangeCompanyYear(int coCode, const QString& companyName, int yearId, QString* error);

// ---- removal -----------------------------------------------------------------
// The company's year that the program is working in cannot be removed.
bool isWorkingYear(int coCode, const QString& finYear);

enum class RemoveResult {
    Deleted,      // the row is gone (and its own database, when it had one)
    DatabaseKept, // the row is gone; the database it names is not a year's own and stays
    NotRemoved,   // its own database could not be dropped, or not looked for: nothing deleted (errorText tells why)
    NoRow,        // the year was removed already
    DataMissing,  // its own database is not there: nothing deleted
    Failed,       // a statement failed: nothing deleted
};
struct RemoveOutcome {
    RemoveResult result = RemoveResult::Failed;
    QString database;  // the database (or data file) concerned
    QString errorText; // why, in the program's words (NotRemoved, DatabaseKept)
};
// The row deleted and the year's own database dropped, both or neither
// (a name that is no year database of its own: the row alone). On the
// server the sessions other stations keep idle there for their next work
// are ended first (never a session a work uses).
RemoveOutcome removeYear(Connection& cn, int yearId);

} // namespace years
