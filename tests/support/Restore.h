#pragma once
// A backup taken and put back as a person does it: "&Email Data" run from
// the settings a site saves, and the README's restore commands run from a
// shell in a folder, psql given the tests' server (host, port and login)
// as the README gives a site's.
#include <QMap>
#include <QString>
#include <QStringList>

class Connection;

namespace qotest {

// The day's backup of the logged-in site into `folder`, as "&Email Data"
// writes it without mailing: the files written, or none with the run's
// messages in `why`. The run's messages go to the caller's Ui::ScriptedUi.
QStringList takeBackup(const QString& folder, QString* why);

// Commands run by sh in `dir` (a failing one ends them), the output of
// each mixed into `output`; the exit code, -1 when they did not end.
int shell(const QString& dir, const QString& commands, QString* output);

// "psql -h HOST -p PORT -U LOGIN" of the tests' server, for commands.
QString psqlOnServer();

// psql run in `dir` with these arguments (and -X: no settings file), on
// the tests' server; the exit code as shell() gives it.
int psql(const QString& dir, const QStringList& args, QString* output);

// The databases of the tests' server named `name` in any case, dropped
// with every session on them.
void dropServerDatabase(const QString& name);

// Every row of every table of a PostgreSQL database, each row's whole
// text, by table.
QMap<QString, QStringList> everyRow(Connection& c);

// A challan and a bill saved as their windows save them, each in its own
// transaction on the year's connection (CnYear) of the login; false with
// its error in `why`.
bool saveChallanAndBill(QString* why);

} // namespace qotest
