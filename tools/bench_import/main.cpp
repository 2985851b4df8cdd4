// Measures the import of offline weighings against the bare SQL of the same
// work: N weighings in a temporary Master.db copied into a server database
// that already holds E challans of the year, then deleted locally. The bare
// run reads the local rows, inserts them with ready-made Ids and serials
// through one prepared statement in one transaction and deletes them by Id;
// the import does the same with its numbering, keys and checks, a part at a
// time. Best of three runs each, printed side by side as a ratio. Then the
// import as the clerk runs it: the window frmImportQuarryDataFromWeight
// opened on that Master.db, its list read, Save To Online Server pressed and
// its message waited for (best of three, its ratio to the bare SQL, and the
// longest the window's event loop waited meanwhile); last, Cancel pressed
// half-way through a run: how long it took to stop, and whether every
// weighing is then on the server once or still local.
//
//   bench_import [N] [E] [--only sqlite|postgresql] [--side library|window] [--runs R]
//
// (default 10000 weighings, 100000 existing rows, both engines, both sides,
// best of 3 runs). --side library measures the bare SQL and the import;
// --side window the bare SQL and the window, with Cancel half-way.
//
// The bare SQL and the import run on a thread of their own, as the window's
// work does. Every run begins on the same year: the rows the run before
// copied deleted and the table rewritten whole (VACUUM), on both engines.
//
// SQLite always; PostgreSQL as well when QO_PG_HOST (QO_PG_PORT, QO_PG_USER)
// name a server, as ./test.sh sets them.
#include "BenchCommon.h"
#include "Watch.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "weighbridge/import/OfflineImport.h"
#include "weighbridge/import/frmImportQuarryDataFromWeight.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QThread>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

const QString kYear = QStringLiteral("2425");

// What a run measures (the command's options).
struct Choice {
    QString engine; // "" for both
    bool library = true, window = true;
    int runs = 3;
};
Choice choice;

const char* kLocalInsert =
    "INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, VmCid, Placemid, MMid, PartyMid, PartyName, PlantMid, Imid, "
    "ItemName, PassNo, challantype, GrossWeight, TareWeight, NetWeight, NetWeightTon, PassTon, DifferenceTon, "
    "CashPmid, gwdate, Gwtime, twDate, twtime, InvoiceNo, RatePerTon, Amount, WRatePerTon, WAmount, DriverName, "
    "licNo, transname, VhlType, DelAddress, DelDist, DelVillage, DelTaluka, SSPRANGE, SSPNo, Place, totalkm, VmIid, "
    "AvakFromStock, WeightID, YearId, dbc, IO) VALUES (?, ?, ?, ?, 5, 2, 0, ?, 'PARTY', 8, 3, '10MM', ?, 'Online', "
    "35250, 10120, 25130, 25.13, 25.125, 0.005, 0, ?, '10:05', ?, '09:40', '-', 49.2, 1236.15, 10.5, 0.05, "
    "'DRIVER', 'LIC', 'TRANS', 'Goods Carrier(HGV) - 35', 'ADDRESS', 'RAJKOT', 'VILLAGE', 'GONDAL', 'RANGE', "
    "'0045', 'MORBI', 12.5, 0, 0, ?, '', 'RCHL', 'O')";

// The columns the bare run copies: every column of the local row but Id and
// srno, which it numbers itself.
const char* kCopied =
    "Date, VehicalNo, VmCid, Placemid, MMid, PartyMid, PartyName, PlantMid, Imid, ItemName, PassNo, challantype, "
    "GrossWeight, TareWeight, NetWeight, NetWeightTon, PassTon, DifferenceTon, CashPmid, gwdate, Gwtime, twDate, "
    "twtime, InvoiceNo, RatePerTon, Amount, WRatePerTon, WAmount, DriverName, licNo, transname, VhlType, DelAddress, "
    "DelDist, DelVillage, DelTaluka, SSPRANGE, SSPNo, Place, totalkm, VmIid, AvakFromStock, WeightID";

bool fillLocal(Connection& local, int n)
{
    TransactionGuard tr(local);
    bool ok = tr.ok();
    QSqlQuery q = local.prepare(QString::fromLatin1(kLocalInsert), &ok);
    const QDate first(2025, 1, 1);
    for (int i = 1; ok && i <= n; ++i) {
        const QString srno = QString::number(i).rightJustified(6, QLatin1Char('0'));
        const QDate d = first.addDays(i % 20);
        ok = local.run(q, {i, srno, d, QStringLiteral("GJ03 X %1").arg(i % 500), 7 + i % 40,
                           QString::number(1000 + i), d, d, srno});
    }
    return ok && tr.commit();
}

// Challans already on the server: Ids 1..e, serials of the year 1..e.
bool fillServer(Connection& server, int e)
{
    TransactionGuard tr(server);
    bool ok = tr.ok();
    QSqlQuery q = server.prepare(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, Date, dbc, YearId, IO, InvoiceNo, "
                                                "VehicalNo, PartyMid) VALUES (?, ?, ?, 'RCHL', ?, 'O', '-', ?, ?)"),
                                 &ok);
    const QDate first(2024, 4, 1);
    for (int i = 1; ok && i <= e; ++i)
        ok = server.run(q, {i, QString::number(i).rightJustified(6, QLatin1Char('0')), first.addDays(i % 360), kYear,
                            QStringLiteral("GJ03 Y %1").arg(i % 700), 7 + i % 40});
    return ok && tr.commit();
}

// The same inserts and deletes without the import's machinery.
bool bareCopy(Connection& server, Connection& local, int firstId)
{
    std::vector<QVariantList> rows;
    std::vector<int> ids;
    {
        QSqlQuery q = local.query(QStringLiteral("SELECT Id, %1 FROM RoyaltyPass ORDER BY Date, PassNo").arg(QLatin1String(kCopied)));
        const int cols = q.record().count();
        while (q.next()) {
            ids.push_back(q.value(0).toInt());
            QVariantList v;
            for (int c = 1; c < cols; ++c)
                v << q.value(c);
            rows.push_back(std::move(v));
        }
    }
    {
        TransactionGuard tr(server);
        bool ok = tr.ok();
        QStringList marks;
        for (int i = 0; i < 43 + 5; ++i)
            marks << QStringLiteral("?");
        QSqlQuery ins = server.prepare(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, %1, YearId, dbc, IO) VALUES (%2)")
                                           .arg(QLatin1String(kCopied), marks.join(u',')),
                                       &ok);
        int id = firstId;
        for (const QVariantList& r : rows) {
            if (!ok)
                break;
            QVariantList v{id, QString::number(id).rightJustified(6, QLatin1Char('0'))};
            v += r;
            v << kYear << QStringLiteral("RCHL") << QStringLiteral("O");
            ok = server.run(ins, v);
            ++id;
        }
        ins.finish();
        if (!ok || !tr.commit())
            return false;
    }
    TransactionGuard tr(local);
    bool ok = tr.ok();
    QSqlQuery del = local.prepare(QStringLiteral("DELETE FROM RoyaltyPass WHERE Id = ?"), &ok);
    for (int id : ids) {
        if (!ok)
            break;
        ok = local.run(del, {id});
    }
    return ok && tr.commit();
}

// The year's table as every run is to find it: written anew with its
// indexes and statistics, nothing dead in it. Otherwise each run would begin
// on what the runs before left (on PostgreSQL 100,000 dead rows in the table
// and in each of its indexes, with the server's own vacuum running into the
// next run at a time of its choosing), and the runs measured last, the
// window's, would pay for the runs before them.
bool settle(Connection& server)
{
    return server.exec(server.dialect().isPg() ? QStringLiteral("VACUUM (FULL, ANALYZE) RoyaltyPass")
                                               : QStringLiteral("VACUUM"));
}

// The year back to its E challans, as the first run found it.
bool clearCopied(Connection& server, int existing)
{
    return server.exec(QStringLiteral("DELETE FROM RoyaltyPass WHERE Id > ?"), {existing}) && settle(server);
}

double timed(const std::function<bool()>& work, bool* ok)
{
    QElapsedTimer t;
    t.start();
    *ok = work() && *ok;
    return t.nsecsElapsed() / 1e6;
}

// Events handled until `done` answers true (false after ten minutes).
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 600000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// What an import in the window came to.
struct WindowRun {
    bool ok = false;
    double ms = 0;            // from the click to the copy's end
    double longestWaitMs = 0; // the event loop's longest wait (bench::LoopWatch)
    double stoppedInMs = -1;  // from Cancel pressed to the copy's end
    QStringList messages;
};

// The window opened on the local weighings, as the login opens it; once its
// list is read, Save To Online Server clicked and the copy waited for. With
// cancelAt, Cancel is clicked once the bar has come that far (a fraction).
WindowRun importInWindow(double cancelAt = 0)
{
    WindowRun run;
    Ui::ScriptedUi ui;
    frmImportQuarryDataFromWeight w;
    w.show();
    auto* save = w.findChild<QAbstractButton*>(QStringLiteral("cmdDetail"));
    auto* bar = w.findChild<QProgressBar*>(QStringLiteral("pbImport"));
    if (!waitFor([&] { return !w.reading(); }))
        return run;
    double cancelledAt = -1;
    bench::LoopWatch watch;
    watch.onTick = [&](double msSoFar) {
        if (cancelAt > 0 && cancelledAt < 0 && bar->maximum() > 0 && bar->value() >= cancelAt * bar->maximum()) {
            cancelledAt = msSoFar;
            bench::click(save);
        }
    };
    watch.start();
    bench::click(save);
    watch.stop();
    run.ms = watch.ms();
    run.longestWaitMs = watch.longestWaitMs();
    if (cancelledAt >= 0)
        run.stoppedInMs = run.ms - cancelledAt;
    waitFor([&] { return !w.reading(); }); // the list of what stayed, after a Cancel
    run.messages = ui.messages();
    run.ok = !w.importing()
             && (cancelAt > 0 ? cancelledAt >= 0 && run.messages.value(0).startsWith(QLatin1String("Saving Cancelled"))
                              : run.messages == QStringList{QStringLiteral("Royalti Pass Data Save To server")});
    if (!run.ok)
        std::fprintf(stderr, "the window said: %s\n", qPrintable(run.messages.join(QStringLiteral(" / "))));
    return run;
}

// Every one of the n weighings on the server once or still in Master.db.
bool eachOnce(Connection& server, Connection& local, int n, int existing)
{
    QSet<QString> seen;
    bool once = true;
    const auto add = [&](const QSqlQuery& q) {
        const QString id = q.value(0).toString();
        once = once && !seen.contains(id);
        seen.insert(id);
        return true;
    };
    return server.forEachRow(QStringLiteral("SELECT WeightID FROM RoyaltyPass WHERE Id > ?"), {existing}, add)
           && local.forEachRow(QStringLiteral("SELECT WeightID FROM RoyaltyPass"), {}, add) && once
           && seen.size() == n;
}

// The import in the window against the bare SQL (its best time), on the
// connections the program's would be.
bool runWindow(const QString& label, Connection& server, Connection& local, int n, int existing, double bare)
{
    const std::shared_ptr<Connection> shared(&server, [](Connection*) {});
    ls().CnMain = ls().CnYear = shared;
    ls().YearCode = kYear;
    bool ok = true;
    double best = 1e300, longestWait = 0;
    for (int run = 0; run < choice.runs && ok; ++run) {
        ok = fillLocal(local, n);
        const WindowRun r = importInWindow();
        ok = ok && r.ok && local.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass")).toInt() == 0
             && clearCopied(server, existing);
        best = std::min(best, r.ms);
        longestWait = std::max(longestWait, r.longestWaitMs);
    }
    WindowRun cancelled;
    bool kept = false;
    if (ok) {
        ok = fillLocal(local, n);
        cancelled = importInWindow(0.5);
        kept = cancelled.ok && eachOnce(server, local, n, existing);
        ok = ok && clearCopied(server, existing)
             && local.exec(QStringLiteral("DELETE FROM RoyaltyPass"));
    }
    ls().CnMain.reset();
    ls().CnYear.reset();
    if (!ok) {
        std::fprintf(stderr, "%s: the window's run failed: %s %s\n", qPrintable(label), qPrintable(server.errorText()),
                     qPrintable(local.errorText()));
        return false;
    }
    std::printf("  import in the window            %10.1f ms   ratio %.2f   (longest wait of its event loop %.0f ms)\n",
                best, best / bare, longestWait);
    std::printf("  Cancel at half-way: stopped %.0f ms later; each weighing on the server once or still local: %s\n",
                cancelled.stoppedInMs, kept ? "yes" : "NO");
    return kept;
}

bool runEngine(const QString& label, Connection& server, Connection& local, int n, int existing)
{
    QString error;
    if (!schema::create(server, schema::Db::Year, &error) || !schema::create(local, schema::Db::Local, &error)) {
        std::fprintf(stderr, "%s: cannot create the tables: %s\n", qPrintable(label), qPrintable(error));
        return false;
    }
    if (!fillServer(server, existing) || !settle(server)) {
        std::fprintf(stderr, "%s: cannot fill the server: %s\n", qPrintable(label), qPrintable(server.errorText()));
        return false;
    }
    // The bare SQL and the import on a thread of their own with connections
    // of their own, as a work runs: on the window's thread every call to a
    // server would go through its wait (platform::ServerCalls).
    bool ok = true;
    double bare = 1e300, import = 1e300, serial = 0;
    QString failed;
    std::thread timing([&, sp = server.params(), lp = local.params()] {
        Connection server, local;
        if (!server.open(sp) || !local.open(lp)) {
            ok = false;
            failed = server.errorText() + QLatin1Char(' ') + local.errorText();
            return;
        }
        for (int run = 0; run < choice.runs && ok; ++run) {
            ok = fillLocal(local, n);
            bare = std::min(bare, timed([&] { return bareCopy(server, local, existing + 1); }, &ok));
            ok = ok && clearCopied(server, existing);
            if (!choice.library)
                continue;

            ok = ok && fillLocal(local, n);
            import = std::min(import, timed([&] {
                const auto r = offlineimport::importOfflineWeighings(server, local, kYear);
                if (!r.ok)
                    std::fprintf(stderr, "import failed: %s\n", qPrintable(r.error.desc));
                return r.ok && !r.localCleanupFailed && r.copied == n;
            }, &ok));
            ok = ok && clearCopied(server, existing);
        }
        if (!ok) {
            failed = server.errorText() + QLatin1Char(' ') + local.errorText();
            return;
        }
        // The import reads the year's highest serial once a part; on a large
        // year that read is most of a part's time beyond its rows.
        serial = timed([&] {
            bool good = false;
            ClsEntry().GetNextCode(QStringLiteral("RoyaltyPass"), QStringLiteral("SrNo"),
                                   SqlCond(QStringLiteral("dbc = ? AND YearId = ?"), {QStringLiteral("RCHL"), kYear}),
                                   QString(), 6, QString(), &server, &good);
            return good;
        }, &ok);
    });
    timing.join();
    if (!ok) {
        std::fprintf(stderr, "%s: the run failed: %s\n", qPrintable(label), qPrintable(failed));
        return false;
    }
    std::printf("%-10s weighings %d, existing challans %d\n", qPrintable(label), n, existing);
    std::printf("  bare SQL (read, insert, delete) %10.1f ms\n", bare);
    if (choice.library) {
        std::printf("  import                          %10.1f ms   ratio %.2f\n", import, import / bare);
        std::printf("  of which the first serial       %10.1f ms\n", serial);
    }
    std::fflush(stdout);
    return !choice.window || runWindow(label, server, local, n, existing, bare);
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareWindowProcess();
    QApplication app(argc, argv);
    registerImportWindows();
    QStringList sizes;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args.at(i), value = args.value(i + 1);
        if (a == QLatin1String("--only") && (value == QLatin1String("sqlite") || value == QLatin1String("postgresql")))
            choice.engine = value;
        else if (a == QLatin1String("--side") && (value == QLatin1String("library") || value == QLatin1String("window"))) {
            choice.library = value == QLatin1String("library");
            choice.window = !choice.library;
        } else if (a == QLatin1String("--runs") && value.toInt() > 0)
            choice.runs = value.toInt();
        else if (!a.startsWith(QLatin1String("--"))) {
            sizes << a;
            continue;
        } else {
            std::fprintf(stderr, "usage: bench_import [N] [E] [--only sqlite|postgresql] [--side library|window] "
                                 "[--runs R]\n");
            return 2;
        }
        ++i;
    }
    const int n = !sizes.isEmpty() ? std::max(1, sizes.at(0).toInt()) : 10000;
    const int existing = sizes.size() > 1 ? std::max(0, sizes.at(1).toInt()) : 100000;
    QTemporaryDir dir;
    int failures = 0;
    // The window reads Master.db of the data folder: a folder for each engine.
    const auto home = [&](const QString& engine) {
        const QString folder = dir.filePath(engine);
        QDir().mkpath(folder);
        AppEnv::setHome(folder);
        return folder + QStringLiteral("/Master.db");
    };

    if (choice.engine != QLatin1String("postgresql")) {
        Connection server, local;
        ConnectionParams sp, lp;
        sp.database = dir.filePath(QStringLiteral("server.db"));
        lp.database = home(QStringLiteral("sqlite"));
        if (!server.open(sp) || !local.open(lp) || !runEngine(QStringLiteral("sqlite"), server, local, n, existing))
            ++failures;
    }

    if (choice.engine != QLatin1String("sqlite") && !bench::onPgScratchDatabase(QStringLiteral("qo_bench_import_"), [&](const QString& name) {
            Connection server, local;
            ConnectionParams lp;
            lp.database = home(QStringLiteral("postgresql"));
            return server.open(bench::pgServerParams(name)) && local.open(lp) &&
                   runEngine(QStringLiteral("postgresql"), server, local, n, existing);
        }))
        ++failures;
    return failures == 0 ? 0 : 1;
}
