#pragma once
// First-run setup: a new data folder gets its Data.Ini, the main (= year) and
// local databases, the company, its first financial year, a site password,
// the first user, the rights modules and the default serial settings row.
#include "DataIni.h"

#include <QDate>
#include <QString>

struct SetupValues {
    QString company;
    QString finYear;      // "2026-2027"
    QString sitePassword;
    QString user;
    QString password;
    QString database = DefaultDatabaseName(); // main database name
    bool startingMasters = true; // GST rates, states and the plant (StartingMasters.h)
};

// The financial year that contains `day` ("2026-2027" for 13-12-2026).
QString CurrentFinancialYear(const QDate& day);
// Bounds of "yyyy-yyyy": 1 April to 31 March; false when malformed.
bool ParseFinancialYear(const QString& finYear, QDate* from, QDate* to);

// Where a data folder stands before the login.
enum class SetupState {
    SetUp,       // Data.Ini names the main database, or the server holds the site's set-up database
    NeverSetUp,  // nothing is set up yet: the first-run setup is due
    Unreachable, // the configured server does not answer: the login's offline question decides
};
// Data.Ini's name decides; without one, a PostgreSQL station looks on the
// server for the database Server.ini names (else the default name). dbName
// gets the main database's name when one is known.
SetupState FindSetupState(QString* dbName = nullptr);
bool IsSetUp();

// The invoice prefix a new company starts with: the initials of its name's
// words, in capitals, at most three ("Shree Ambika Stone Crusher" gives
// "SAS"); words that do not begin with a plain letter give none, and a name
// without any gives "INV". The e-invoice system refuses a bill number that
// begins with 0, which a number without a prefix ("00001") does.
QString BillPrefixOf(const QString& company);

// Checks the values; "" when they are fine, else the message to show.
QString ValidateSetup(const SetupValues& v);

// Creates everything; false with a message when anything fails (nothing is
// left half made: a failed setup removes what it created).
bool RunSetup(const SetupValues& v, QString* error);

// Makes Master.db with its tables when the data folder has none (a station
// that joined a server site); false with the reason.
bool EnsureLocalDatabase(QString* error);
