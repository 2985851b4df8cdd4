// The year every window of the benchmark reads, made whole before the first
// window is measured, so that a fresh run and a run on a kept year measure
// the same rows and no window's Detail reads nothing for want of them:
//   - the older tables' year: their masters, the shared generator's rows of
//     royal, as many carting trips, a tenth as many carting bills and older
//     sales bills (a line each) and purchase bills (Purc);
//   - the year's inward passes copied into royal as the continuous slips
//     read them;
//   - the year's challans copied into the local file as offline weighings,
//     with their weights, as the local weighbridge statement and the
//     offline slip dialog read them.
// And the inputs a clerk gives a window before its Detail reads the year.
#include "WindowBench.h"

#include "OlderStockBench.h"
#include "OlderYear.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/ReportWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>

namespace bench {

namespace {

qint64 count(Connection& cn, const QString& sql, const QVariantList& values, bool* ok)
{
    return cn.scalar(sql, values, ok).toLongLong();
}

// Made once: a kept year keeps them.
bool olderYear(int rows)
{
    Connection& cn = CnYear();
    bool ok = true;
    const LoginState& s = ls();
    QElapsedTimer t;
    t.start();
    if (count(cn, QStringLiteral("SELECT COUNT(*) FROM mmast"), {}, &ok) == 0 && ok) {
        // Under a year code of its own: the older reports read the dates.
        OlderYear year{QStringLiteral("older"), s.FinYearFrom, s.FinYearTo, rows, 1, true, {}};
        year.firstId = int(count(cn, QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM royal"), {}, &ok)) + 1;
        ok = ok && generateOlderYear(cn, year) && cn.exec(QStringLiteral("ANALYZE royal"));
        if (ok)
            std::printf("  (%d rows of the older table made in %.1f s)\n", rows, t.elapsed() / 1000.0);
    }
    if (ok && count(cn, QStringLiteral("SELECT COUNT(*) FROM Carting"), {}, &ok) == 0 && ok) {
        t.restart();
        ok = generateCartingYear(cn, s.FinYearFrom, s.FinYearTo, rows) && cn.exec(QStringLiteral("ANALYZE"));
        if (ok)
            std::printf("  (%d carting trips made in %.1f s)\n", rows, t.elapsed() / 1000.0);
    }
    if (ok && count(cn, QStringLiteral("SELECT COUNT(*) FROM Purc"), {}, &ok) == 0 && ok) {
        t.restart();
        ok = generateOlderPurchases(cn, s.FinYearFrom, s.FinYearTo, std::max(1, rows / 10))
             && cn.exec(QStringLiteral("ANALYZE"));
        if (ok)
            std::printf("  (%d purchase bills made in %.1f s)\n", std::max(1, rows / 10), t.elapsed() / 1000.0);
    }
    if (!ok)
        std::fprintf(stderr, "the older tables could not be given a year: %s\n", qPrintable(cn.errorText()));
    return ok;
}

// The year's inward passes in the older pass table, as the continuous slips
// read them, their keys after the older year's.
bool inwardPasses()
{
    Connection& cn = CnYear();
    bool ok = true;
    if (count(cn, QStringLiteral("SELECT COUNT(*) FROM royal WHERE dbc = 'ROYL' AND YearId = ?"), {ls().YearCode}, &ok)
            > 0
        || !ok)
        return ok;
    ok = cn.exec(QStringLiteral("INSERT INTO royal (Id, dbc, Date, invno, YearId, Pcode) SELECT p.Id + m.top, p.dbc, "
                                "p.Date, p.srno, p.YearId, p.PartyMid FROM RoyaltyPass p, (SELECT COALESCE(MAX(Id), 0) "
                                "AS top FROM royal) m WHERE p.dbc = 'ROYL'"))
         && cn.exec(QStringLiteral("ANALYZE royal"));
    if (!ok)
        std::fprintf(stderr, "cannot copy the inward passes: %s\n", qPrintable(cn.errorText()));
    return ok;
}

// The year's challans in the local file as offline weighings, with what
// the local statement lists of them (kept when the file has them).
bool localChallans()
{
    Connection& server = CnYear();
    Connection& local = CnLocal();
    const QString columns = QStringLiteral("Id, srno, Date, PartyMid, dbc, SSPNo, VehicalNo, GrossWeight, TareWeight, "
                                           "NetWeight, twDate, twtime, Gwtime, gwdate, Imid, PassNo, MMid, Place");
    bool ok = true;
    const qint64 wanted =
        count(server, QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE dbc = 'RCHL' AND YearId = ?"),
              {ls().YearCode}, &ok);
    const qint64 weighed =
        count(local, QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE dbc = 'RCHL' AND NetWeight > 0"), {}, &ok);
    if (!ok || weighed >= wanted)
        return ok;
    TransactionGuard tr(local);
    ok = tr.ok() && local.exec(QStringLiteral("DELETE FROM RoyaltyPass"));
    const int n = int(columns.count(QLatin1Char(','))) + 1;
    QSqlQuery insert = local.prepare(QStringLiteral("INSERT INTO RoyaltyPass (%1, YearId) VALUES (%2?)")
                                         .arg(columns, QStringLiteral("?, ").repeated(n)),
                                     &ok);
    ok = ok
         && server.forEachRow(
             QStringLiteral("SELECT %1 FROM RoyaltyPass WHERE dbc = 'RCHL' AND YearId = ?").arg(columns),
             {ls().YearCode}, [&](const QSqlQuery& q) {
                 QVariantList values;
                 for (int i = 0; i < n; ++i)
                     values << q.value(i);
                 // The offline copy numbers in one series with the login's year code.
                 values << ls().YearCode;
                 return local.run(insert, values);
             });
    if (!ok || !tr.commit() || !local.exec(QStringLiteral("ANALYZE"))) {
        std::fprintf(stderr, "cannot copy the challans: %s %s\n", qPrintable(local.errorText()),
                     qPrintable(server.errorText()));
        return false;
    }
    return true;
}

// Every entry of a window's tick list ticked, as a clerk ticks "Select
// Party" and then every party of its list.
void tickEvery(reports::ReportWindow& w, const char* box, const char* list)
{
    auto* tick = w.findChild<QCheckBox*>(QLatin1String(box));
    if (tick && !tick->isChecked())
        tick->click();
    QApplication::processEvents();
    waitForLists(); // as the clerk waits to see the list
    if (auto* grid = w.findChild<Grid*>(QLatin1String(list)))
        for (int r = grid->fixedRows(); r < grid->rows(); ++r)
            grid->gridModel()->setCheckState(r, 0, Qt::Checked);
}

} // namespace

bool prepareYear(const WindowContext& cx) { return olderYear(cx.olderRows) && inwardPasses() && localChallans(); }

void giveInputs(const QString& window, reports::ReportWindow& w)
{
    // The carting statements list the parties a clerk ticks: every one.
    if (window == QLatin1String("rptCartingStatment") || window == QLatin1String("frmPartyCartingStatment"))
        tickEvery(w, "chkParty", "grdParty");
}

} // namespace bench
