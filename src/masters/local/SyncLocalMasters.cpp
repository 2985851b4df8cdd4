#include "SyncLocalMasters.h"

#include "LocalMasters.h"

#include "Connection.h"
#include "LoginState.h"
#include "Ui.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace localcopy {

bool CopyMasters(Connection& year, Connection& main, Connection& local, const SyncProgress& progress,
                 QString* error)
{
    auto fail = [&](const Connection& cn) {
        if (error)
            *error = cn.errorText();
        return false;
    };
    TransactionGuard tr(local);
    if (!tr.ok())
        return fail(local);
    for (const MasterCopy& copy : masterCopies()) {
        const QString table = QLatin1String(copy.localTable);
        Connection& server = copy.fromMain ? main : year;
        if (!local.exec(QStringLiteral("DELETE FROM ") + table))
            return fail(local);
        bool ok = false;
        const int rows = server.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) AS c").arg(copy.serverQuery), {}, &ok)
                             .toInt();
        if (!ok)
            return fail(server);
        if (progress.table)
            progress.table(QLatin1String(copy.caption), qMax(1, rows));
        QSqlQuery src = server.query(copy.serverQuery, {}, &ok);
        if (!ok)
            return fail(server);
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
    if (progress.done)
        progress.done();
    return true;
}

} // namespace localcopy

bool SyncLocalMasters(QProgressBar* pb, QLabel* lblUpdate, QString* error)
{
    if (!CnYear().isOpen()) {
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
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.row = [&] {
        ++written;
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
