/*
 * Refills the local master tables from the server in one transaction and records whose masters
 * they are. SyncLocalMasters() prepares the three connections and ties the bar and the label to
 * callbacks. CopyMasters() then walks masterCopies() on the connections it is given and reports
 * through those callbacks, so it needs no widgets. ReadMasterSource() reads back the single source
 * row that CopyMasters() wrote.
 */
#include "SyncLocalMasters.h"

#include "LocalMasters.h"

#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSqlQuery>

namespace localcopy {

// This is the default argument of CopyMasters(), evaluated at each call that gives no source, so
// the login state must be filled by then.
MasterSource MasterSource::ofLogin()
{
    const LoginState& s = ls();
    return {s.CompanyCode, s.CompanyName, s.YearCode, s.FinYearFrom, s.FinYearTo};
}

QString notRefreshedMessage(const QString& error)
{
    return QStringLiteral("The local copy of the masters in Master.db could not be refreshed: the offline weighbridge "
                          "keeps the copy of the last login.\r\n")
           + error;
}

std::optional<MasterSource> ReadMasterSource(Connection& local)
{
    bool ok = false;
    QSqlQuery q = local.query(QStringLiteral("SELECT CompanyCode, CompanyName, YearCode, FromDate, ToDate "
                                             "FROM MasterSource") + local.dialect().limit(1),
                              {}, &ok);
    // A query that fails and a table without a row give the same answer: no source.
    if (!ok || !q.next())
        return std::nullopt;
    return MasterSource{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), DateFromDb(q.value(3)),
                        DateFromDb(q.value(4))};
}

bool CopyMasters(Connection& year, Connection& main, Connection& local, const SyncProgress& progress,
                 QString* error, const MasterSource& source)
{
    // The failing connection is passed in because the error may lie on the server side or in the
    // local file.
    auto fail = [&](const Connection& cn) {
        if (error)
            *error = cn.errorText();
        return false;
    };
    // A file of an older version gains the tables and columns it lacks.
    if (!CreateLocalSchema(local, error))
        return false;
    // The schema step comes before this transaction, so a copy that fails later does not take new
    // tables or columns away again.
    TransactionGuard tr(local);
    if (!tr.ok())
        return fail(local);
    // Deleting first keeps the table at one row. Being in the same transaction as the copies, the
    // source changes together with the rows it describes.
    if (!local.exec(QStringLiteral("DELETE FROM MasterSource")) ||
        !local.exec(QStringLiteral("INSERT INTO MasterSource (CompanyCode, CompanyName, YearCode, FromDate, ToDate) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {source.companyCode, source.companyName, source.yearCode, DateToDb(source.from),
                     DateToDb(source.to)}))
        return fail(local);
    for (const MasterCopy& copy : masterCopies()) {
        const QString table = QLatin1String(copy.localTable);
        Connection& server = copy.fromMain ? main : year;
        // The table is emptied before the server is asked for its rows; the open transaction is
        // what brings the old rows back if a later step fails.
        if (!local.exec(QStringLiteral("DELETE FROM ") + table))
            return fail(local);
        bool ok = false;
        // The count only sizes the progress bar. The alias is there because some database engines
        // demand a name for a subquery.
        const int rows = server.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) AS c").arg(copy.serverQuery), {}, &ok)
                             .toInt();
        if (!ok)
            return fail(server);
        // An empty table is reported as 1 row, because a Qt progress bar with the range 0 to 0
        // shows a busy indicator instead of a position.
        if (progress.table)
            progress.table(QLatin1String(copy.caption), qMax(1, rows));
        QSqlQuery src = server.query(copy.serverQuery, {}, &ok);
        if (!ok)
            return fail(server);
        // Prepared once for each table and run again for each row, so the statement is not parsed
        // anew every time.
        QSqlQuery insert = local.prepare(localInsertSql(table), &ok);
        if (!ok)
            return fail(local);
        while (src.next()) {
            if (!local.run(insert, copy.values(src)))
                return fail(local);
            if (progress.row)
                progress.row();
        }
    }
    if (!tr.commit())
        return fail(local);
    // Reached after a successful commit only; on a failure SyncLocalMasters() hides the bar
    // itself.
    if (progress.done)
        progress.done();
    return true;
}

} // namespace localcopy

bool SyncLocalMasters(QProgressBar* pb, QLabel* lblUpdate, QString* error)
{
    if (!CnYear().isOpen()) {
        // The message box is the whole report here: the result is true and the error text stays
        // untouched, so the caller sees no failure.
        Ui::MsgBox(QStringLiteral("Server Name Not Found..\r\n Or Internet Problem..!!!"), Ui::Icon::Exclamation,
                   Ui::Buttons::Ok, QStringLiteral("Internet Problem"));
        return true; // nothing copied; the previous copy stays
    }
    CnLocal().close();
    if (!OpenLocal()) {
        if (error)
            *error = CnLocal().errorText();
        return false;
    }
    // A local file of an older version gets the offline weighings' indexes
    // (a failure only leaves it slower).
    schema::upgradeIndexes(CnLocal(), schema::Db::Local);
    if (!CnMain().ensureOpen()) {
        if (error)
            *error = CnMain().errorText();
        return false;
    }
    // The callbacks hold this counter by reference, and it starts again at 0 with each table.
    int written = 0;
    localcopy::SyncProgress progress;
    progress.table = [&](const QString& caption, int rows) {
        written = 0;
        if (lblUpdate) {
            lblUpdate->clear();
            lblUpdate->setText(caption);
        }
        if (pb) {
            pb->show();
            pb->setRange(0, rows);
            pb->setValue(0);
        }
        // Lets the new caption and the emptied bar be painted, while clicks and keys are held back
        // so that the user cannot start something else in mid-copy.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.row = [&] {
        ++written;
        // The table may have grown since it was counted: with a count of 10, an eleventh row is
        // still copied but leaves the bar at 10.
        if (pb && written <= pb->maximum())
            pb->setValue(written);
        // The bar is drawn now and then, without letting the user act.
        if (written % 200 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.done = [&] {
        if (pb)
            pb->hide();
    };
    const bool ok = localcopy::CopyMasters(CnYear(), CnMain(), CnLocal(), progress, error);
    if (!ok && pb)
        pb->hide();
    return ok;
}
