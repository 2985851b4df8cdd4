/*
 * Takes a backup through the program's own backup code and gives tests the means to restore and
 * compare it. psql() turns its arguments into one quoted command line on top of psqlOnServer() and
 * hands it to shell(), which runs it in a chosen folder. The database functions work over the
 * program's connections instead: they save sample rows, read a whole database as text, or drop one
 * by name. Callers must pass real pointers for why and output.
 */
#include "Restore.h"

#include "ChildProgram.h"
#include "TestDb.h"
#include "billing/sales/SaleBillStore.h"
#include "core/LoginState.h"
#include "core/entry/DbErrors.h"
#include "core/work/LongWork.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/backup/BackupRun.h"
#include "shell/backup/BackupSettings.h"
#include "weighbridge/challan/ChallanSave.h"

#include <QSqlQuery>

namespace qotest {

QStringList takeBackup(const QString& folder, QString* why)
{
    backup::BackupSettings s;
    s.Path = folder;
    s.BackupType = QStringLiteral("D");
    s.EFTime = QStringLiteral("E");
    s.BackupTime = QStringLiteral("ON");
    entry::ErrNumDesc error;
    if (!backup::SaveSettings(CnMain(), s, &error)) {
        *why = error.desc;
        return {};
    }
    backup::BackupRun run;
    bool loggedOn = false;
    // Files are returned only after the outcome Copied; any other one counts as no backup.
    if (run.run(loggedOn, true) != backup::RunOutcome::Copied) {
        *why = QStringLiteral("the backup was not taken");
        return {};
    }
    return run.written();
}

int shell(const QString& dir, const QString& commands, QString* output)
{
    ChildOptions options(600000);
    options.workingDir = dir;
    // The server as the commands name it: nothing of it in the environment.
    options.environment = QProcessEnvironment::systemEnvironment();
    // psql would use these for options a command leaves out, so a forgotten -h could pass
    // unnoticed. PGPASSWORD is not in the list and still reaches the commands.
    for (const char* name : {"PGHOST", "PGPORT", "PGUSER", "PGDATABASE", "PGSERVICE"})
        options.environment->remove(QLatin1String(name));
    options.mergeErrors = true;
    const ChildRun run =
        runChild(QStringLiteral("sh"), {QStringLiteral("-e"), QStringLiteral("-c"), commands}, options);
    *output = QString::fromUtf8(run.output);
    // A run that was ended from outside has no exit code of its own and gives -1 too.
    return run.ended && run.exited ? run.exitCode : -1;
}

QString psqlOnServer()
{
    return QStringLiteral("psql -h %1 -p %2 -U %3")
        .arg(qEnvironmentVariable("QO_PG_HOST"), qEnvironmentVariable("QO_PG_PORT"),
             qEnvironmentVariable("QO_PG_USER"));
}

int psql(const QString& dir, const QStringList& args, QString* output)
{
    QStringList quoted{psqlOnServer(), QStringLiteral("-X")};
    // Single quotes keep sh from touching spaces and dollar signs. A quote inside closes the text,
    // adds an escaped quote and opens it again: it's becomes 'it'\''s'. The loop takes copies
    // because replace changes the string in place.
    for (QString a : args)
        quoted << QLatin1Char('\'') + a.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    return shell(dir, quoted.join(QLatin1Char(' ')), output);
}

void dropServerDatabase(const QString& name)
{
    // This program's sessions kept for its next work are no holders.
    work::LongWork::letKeptSessionsGo();
    // No session can drop the database it is connected to, so this one opens "postgres". When that
    // fails, nothing is dropped and nothing is reported.
    Connection admin;
    if (!admin.open(pgParams(QStringLiteral("postgres"))))
        return;
    QStringList names;
    QSqlQuery q =
        admin.query(QStringLiteral("SELECT datname FROM pg_database WHERE LOWER(datname) = LOWER(?)"), {name});
    while (q.next())
        names << q.value(0).toString();
    // Each name goes back in its exact case within double quotes, since PostgreSQL would fold a
    // bare one to lower case.
    for (QString db : names)
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)")
                       .arg(db.replace(QLatin1Char('"'), QStringLiteral("\"\""))));
}

QMap<QString, QStringList> everyRow(Connection& c)
{
    QStringList tables;
    QSqlQuery q = c.query(QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'r' "
                                         "AND relnamespace = current_schema()::regnamespace ORDER BY 1"));
    while (q.next())
        tables << q.value(0).toString();
    QMap<QString, QStringList> out;
    for (const QString& t : tables) {
        QStringList rows;
        // A row cast to text holds all its columns, and sorting by that text makes two databases
        // with the same rows compare equal, whatever order they are stored in.
        QSqlQuery r = c.query(QStringLiteral("SELECT t::text FROM \"%1\" t ORDER BY 1").arg(t));
        while (r.next())
            rows << r.value(0).toString();
        // An empty table is entered with an empty list, so it differs from a missing one.
        out.insert(t, rows);
    }
    return out;
}

bool saveChallanAndBill(QString* why)
{
    Connection& y = CnYear();
    challan::ChallanRow row;
    row.date = QDate(2024, 6, 1);
    row.vehicalNo = QStringLiteral("GJ01AB1234");
    row.yearId = ls().YearCode;
    row.srno = QStringLiteral("000001");
    bool ok = y.BeginTrans() && challan::insertChallan(y, row).ok && y.CommitTrans();
    sales::SaleBillRow bill;
    bill.yearId = ls().YearCode;
    bill.date = row.date;
    bill.lines.push_back({});
    bill.lines.back().qty = Decimal::fromInt(10);
    // The bill's line carries the challan's number, so the two records belong together.
    bill.lines.back().rpno = row.srno;
    ok = ok && y.BeginTrans() && sales::AddEnteredBill(y, bill, ls().CompanyPrefix).done() && y.CommitTrans();
    // The error is read before the rollback runs on the same connection. If the bill fails, the
    // challan stays saved, as its transaction is already committed.
    if (!ok) {
        *why = y.errorText();
        y.RollbackTrans();
    }
    return ok;
}

} // namespace qotest
