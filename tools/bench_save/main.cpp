// Measures a challan save against a bare INSERT on years of 10,000, 100,000
// and 1,000,000 weighings. For each size and engine a data folder is filled
// by the data generator (the largest year's serials run past 999999), the
// masters are copied to the local file as a login does, and then:
//   - the challan window is opened (lists, newest challan shown): best of 3;
//   - a truck is looked up as leaving the truck box does, and the other
//     look-ups of a challan (party, plant's pass number, SSP range, rates);
//   - challans are saved through the routines the window's Save uses: the
//     local keys, the insert in one transaction (the serial read inside it,
//     the row as stored returned by the insert, which the window shows);
//   - beside them, the same rows are written with ready numbers as a
//     hand-written program writes them: one INSERT prepared once, each row
//     in a transaction of its own (blocks of the two alternate, so that a
//     busy machine weighs on both alike);
//   - the sizes take turns: every size's year is made first, then each
//     takes a block of saves in turn, four rounds, so that the growth from
//     the smallest year to the largest is measured side by side, not
//     minutes apart.
// It prints the median time per save, that of the bare insert and their ratio, the window's
// open time and the truck look-up per size, checks on each engine that every
// ratio stays within 3 and that a save at a million weighings takes at most
// 1.3 times one at 10,000, and ends with the line "worst save ratio <x>".
//
// On PostgreSQL the program meets the server through a proxy in this
// process (DelayProxy), which counts the round trips: it prints those of a
// save and of a bare insert, and both times again with a delay added to
// every round trip (0.5 ms unless --delay-ms says otherwise), as over a
// network.
//
//   bench_save [--sizes 10000,100000,1000000] [--saves 1000] [--engines sqlite,postgresql] [--keep DIR]
//              [--delay-ms 0.5]
//
// SQLite always; PostgreSQL as well when QO_PG_HOST (QO_PG_PORT, QO_PG_USER)
// name a server, as ./test.sh sets them.
#include "BenchCommon.h"
#include "BenchFolder.h"
#include "DelayProxy.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "masters/local/SyncLocalMasters.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/LocalZone.h"
#include "platform/Ui.h"
#include "shell/setup/DataIni.h"
#include "weighbridge/challan/ChallanLookups.h"
#include "weighbridge/challan/ChallanNumbering.h"
#include "weighbridge/challan/ChallanSave.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"
#include "weighbridge/common/PassFilters.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

struct Result {
    QString engine;
    int weighings = 0;
    double save = 0, bare = 0, open = 0, truck = 0, lookups = 0;
    // Through the delaying proxy (PostgreSQL): round trips per save and per
    // bare insert, and the times with the delay added to each.
    double saveTrips = 0, bareTrips = 0, slowSave = 0, slowBare = 0;
    double ratio() const { return bare > 0 ? save / bare : 0; }
    double slowRatio() const { return slowBare > 0 ? slowSave / slowBare : 0; }
};

// The proxy the PostgreSQL runs go through; none on SQLite.
bench::DelayProxy* g_proxy = nullptr;
// The delay added per round trip in the slow run, in microseconds.
int g_delayUs = 500;

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// The first keys of the generated masters; the plant of the first weighing
// (the setup's own company is a plant without weighings).
struct Keys {
    int party = 0, plant = 0, item = 0;
    static Keys read()
    {
        return {CnYear().scalar(QStringLiteral("SELECT MIN(Id) FROM PartyMaster WHERE isPlant = 0")).toInt(),
                CnYear().scalar(QStringLiteral("SELECT PlantMid FROM RoyaltyPass WHERE Id = "
                                               "(SELECT MIN(Id) FROM RoyaltyPass)")).toInt(),
                CnYear().scalar(QStringLiteral("SELECT MIN(Id) FROM ItemMaster")).toInt()};
    }
};

challan::ChallanRow sampleRow(const Keys& k, int i)
{
    const LoginState& s = ls();
    challan::ChallanRow r;
    r.date = s.FinYearFrom.addDays(i % 300);
    r.vehicalNo = QStringLiteral("GJ09AB%1").arg(1000 + i % 300);
    r.partyMid = k.party + i % 200;
    r.partyName = QStringLiteral("PARTY %1 CONSTRUCTION").arg(i % 200 + 1);
    r.plantMid = k.plant;
    r.imid = k.item;
    r.itemName = QStringLiteral("40 MM");
    r.passNo = QString::number(900000 + i);
    r.challanType = QStringLiteral("Online");
    r.gross = Decimal(31250);
    r.tare = Decimal(10120);
    r.net = Decimal(21130);
    r.netTon = Decimal::fromText(QStringLiteral("21.130"));
    r.passTon = r.netTon;
    r.gwDate = r.twDate = r.date;
    r.gwTime = QStringLiteral("10:15");
    r.twTime = QStringLiteral("10:05");
    r.rate = Decimal(300);
    r.amount = Decimal::fromText(QStringLiteral("6339.00"));
    r.driver = QStringLiteral("DRIVER %1").arg(i % 250 + 1);
    r.transName = QStringLiteral("TRANSPORT %1").arg(i % 40 + 1);
    r.vhlType = QStringLiteral("Dumper (HGV) - 38");
    r.sspRange = QStringLiteral("SABARKANTHA");
    r.place = QStringLiteral("SITE %1").arg(i % 50 + 1);
    r.yearId = s.YearCode;
    return r;
}

// One save as the window's Save runs it, without the widgets: the local
// keys, the insert in one transaction (the serial read inside it), and the
// stored row it hands back taken as the record the window shows.
bool saveLikeTheWindow(const challan::ChallanRow& given, const SqlCond& filter)
{
    Connection& cn = CnYear();
    Connection& local = CnLocal();
    challan::ChallanRow row = given;
    const std::optional<int> truck = passes::localKeyOf(local, QStringLiteral("VehicalMasterC"), QStringLiteral("Name"),
                                                        QStringLiteral("Id"), row.vehicalNo);
    const std::optional<int> place = passes::localKeyOf(local, QStringLiteral("PlaceMaster"), QStringLiteral("Name"),
                                                        QStringLiteral("Id"), row.place);
    if (!truck || !place)
        return false;
    row.vmCid = *truck;
    row.placeMid = *place;
    if (!cn.BeginTrans())
        return false;
    const challan::SaveOutcome out = challan::insertChallan(cn, row);
    if (!out.ok) {
        cn.RollbackTrans();
        return false;
    }
    if (!cn.CommitTrans())
        return false;
    Recordset shown;
    const SqlCond one = filter && SqlCond(QStringLiteral("Id = ?"), {out.id});
    shown.hold(cn, SqlCond(QStringLiteral("SELECT * FROM RoyaltyPass") + one.where(), one.values), out.stored);
    return shown.text(QStringLiteral("Id")) == QString::number(out.id) &&
           shown.text(QStringLiteral("srno")) == out.srno;
}

// The floor a save is measured against: the same rows with ready numbers
// written as a hand-written program writes them, on the driver's own
// connection, one INSERT prepared once and run in a transaction of its own
// for each row (BEGIN, the insert, COMMIT). The rows go to a year of their
// own with keys below zero, so that the window's numbering does not see
// them.
class BareInsert {
public:
    BareInsert() : m_db(CnYear().db()), m_insert(m_db)
    {
        const QStringList& columns = challan::challanColumns();
        m_ok = m_insert.prepare(QStringLiteral("INSERT INTO RoyaltyPass (%1) VALUES (%2)")
                                    .arg(columns.join(QStringLiteral(", ")),
                                         QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
        if (!m_ok)
            m_error = m_insert.lastError().text();
    }

    bool write(const challan::ChallanRow& given, int id, int serial)
    {
        if (!m_ok)
            return false;
        challan::ChallanRow row = given;
        row.srno = QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'));
        row.yearId = QStringLiteral("BNCH");
        const QVariantList values = challan::challanValues(id, row).values();
        for (int i = 0; i < values.size(); ++i)
            m_insert.bindValue(i, values.at(i));
        if (!m_db.transaction())
            return failed(m_db.lastError().text());
        if (!m_insert.exec()) {
            const QString error = m_insert.lastError().text();
            m_db.rollback();
            return failed(error);
        }
        return m_db.commit() || failed(m_db.lastError().text());
    }

    QString error() const { return m_error; }

private:
    bool failed(const QString& error)
    {
        m_error = error;
        return false;
    }

    QSqlDatabase m_db;
    QSqlQuery m_insert;
    bool m_ok = false;
    QString m_error;
};

// Each call timed on its own, the times added to *times.
void timeEach(int n, const std::function<bool(int)>& work, bool* ok, std::vector<double>* times)
{
    for (int i = 0; i < n && *ok; ++i) {
        QElapsedTimer t;
        t.start();
        *ok = work(i);
        times->push_back(msSince(t));
    }
}

// The middle of the times: a commit waits for the disk, and on a shared
// machine one wait in a few hundred can be a hundred times the others; the
// median weighs what every save costs, not those few waits.
double medianMs(std::vector<double> times)
{
    if (times.empty())
        return 0;
    const auto mid = times.begin() + qsizetype(times.size() / 2);
    std::nth_element(times.begin(), mid, times.end());
    return *mid;
}

double averageMs(int n, const std::function<bool(int)>& work, bool* ok)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n && *ok; ++i)
        *ok = work(i);
    return msSince(t) / qMax(1, n);
}

// A year of one size under measure: its folder, its figures, and what its
// saves have written so far.
struct SizeRun {
    QString home;
    Result r;
    Keys keys;
    SqlCond filter;
    int before = 0;     // rows of RoyaltyPass before the first save
    int bareId = 0;     // below every key, so that the window's "highest plus one" never meets them
    int bareSerial = 0; // the bare inserts' own serials, in their own year
    int written = 0;    // rows the bench wrote
    std::vector<double> saveTimes, bareTimes;
};

bool login(const SizeRun& s)
{
    QString error;
    if (bench::loginToFolder(s.home, &error))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(s.r.engine), qPrintable(error));
    return false;
}

// The window's opening and the look-ups of a challan on the size's year.
bool openAndLookUps(SizeRun& s)
{
    if (!login(s))
        return false;
    Result* r = &s.r;
    bool ok = true;

    // The window opened, as from the menu: best of three.
    r->open = 1e300;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        auto w = std::make_unique<frmChallanEntryTerminal>();
        w->CanAdd = w->CanEdit = w->CanDelete = true;
        w->load();
        r->open = std::min(r->open, msSince(t));
    }

    Connection& cn = CnYear();
    const int lookups = 200;
    bool read = false; // each lookup's own read
    r->truck = averageMs(lookups, [&](int i) {
        return challan::lastChallanOfTruck(cn, challan::MasterJoin::server(),
                                           QStringLiteral("gj09ab%1").arg(1000 + (i * 7) % 300), &read)
            .has_value();
    }, &ok);
    s.keys = Keys::read();
    const char* failed = nullptr;
    r->lookups = averageMs(
        lookups,
        [&](int i) {
            const challan::ChallanRow row = sampleRow(s.keys, i);
            challan::ChallanNumbering numbers(cn);
            failed = !challan::lastChallanOfParty(cn, row.partyMid, &read)              ? "the party's last challan"
                     : numbers.nextPassNo(row.plantMid, row.challanType).isEmpty() ? "the plant's next pass number"
                     : numbers.nextSspNo(row.sspRange).isEmpty()                   ? "the next SSP number"
                     : !challan::ratesFromWeighings(cn, row.partyMid, row.imid, &read)  ? "the rates"
                                                                                   : nullptr;
            return !failed;
        },
        &ok);
    if (!ok) {
        std::fprintf(stderr, "%s: %s found nothing: %s\n", qPrintable(r->engine), failed, qPrintable(cn.errorText()));
        return false;
    }
    s.filter = passes::yearFilter(QStringLiteral("RCHL"), ls().YearCode);
    s.before = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass")).toInt();
    return true;
}

// One block of the size's turn: bare inserts, then saves, each timed; a few
// saves first, untimed, fill the caches the log-in left empty.
bool saveBlock(SizeRun& s, int perBlock)
{
    if (!login(s))
        return false;
    bool ok = true;
    constexpr int kWarm = 10;
    std::vector<double> warm;
    timeEach(
        kWarm, [&](int i) { return saveLikeTheWindow(sampleRow(s.keys, i), s.filter); }, &ok, &warm);
    BareInsert bare;
    timeEach(
        perBlock, [&](int i) { return bare.write(sampleRow(s.keys, i), --s.bareId, ++s.bareSerial); }, &ok,
        &s.bareTimes);
    timeEach(
        perBlock, [&](int i) { return saveLikeTheWindow(sampleRow(s.keys, i), s.filter); }, &ok, &s.saveTimes);
    s.written += kWarm + 2 * perBlock;
    if (!ok)
        std::fprintf(stderr, "%s: a save failed: %s %s\n", qPrintable(s.r.engine), qPrintable(CnYear().errorText()),
                     qPrintable(bare.error()));
    return ok;
}

// Through the proxy (PostgreSQL): the round trips of a save and of a bare
// insert, then both again over the slower network.
bool slowRuns(SizeRun& s, int perBlock)
{
    if (!g_proxy)
        return true;
    if (!login(s))
        return false;
    Result* r = &s.r;
    bool ok = true;
    const int n = qMax(2, perBlock / 4);
    const auto trips = [&](const std::function<bool(int)>& work) {
        const quint64 start = g_proxy->exchanges();
        for (int i = 0; i < n && ok; ++i)
            ok = work(i);
        return double(g_proxy->exchanges() - start) / n;
    };
    BareInsert bare;
    r->bareTrips = trips([&](int i) { return bare.write(sampleRow(s.keys, i), --s.bareId, ++s.bareSerial); });
    r->saveTrips = trips([&](int i) { return saveLikeTheWindow(sampleRow(s.keys, i), s.filter); });
    g_proxy->setDelayMicroseconds(g_delayUs);
    std::vector<double> slowSaves, slowBares;
    for (int b = 0; b < 2 && ok; ++b) {
        timeEach(
            n, [&](int i) { return bare.write(sampleRow(s.keys, i), --s.bareId, ++s.bareSerial); }, &ok, &slowBares);
        timeEach(
            n, [&](int i) { return saveLikeTheWindow(sampleRow(s.keys, i), s.filter); }, &ok, &slowSaves);
    }
    g_proxy->setDelayMicroseconds(0);
    r->slowSave = medianMs(slowSaves);
    r->slowBare = medianMs(slowBares);
    s.written += 6 * n;
    if (!ok)
        std::fprintf(stderr, "%s: a save failed: %s %s\n", qPrintable(r->engine), qPrintable(CnYear().errorText()),
                     qPrintable(bare.error()));
    return ok;
}

// Nothing lost, no serial twice; the medians taken.
bool finish(SizeRun& s)
{
    if (!login(s))
        return false;
    Connection& cn = CnYear();
    Result* r = &s.r;
    r->save = medianMs(s.saveTimes);
    r->bare = medianMs(s.bareTimes);
    const int written = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass")).toInt() - s.before;
    const int serials = cn.scalar(QStringLiteral("SELECT COUNT(DISTINCT srno) FROM RoyaltyPass WHERE dbc = ? AND YearId = ?"),
                                  {QStringLiteral("RCHL"), ls().YearCode})
                            .toInt();
    const int rows = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE dbc = ? AND YearId = ?"),
                               {QStringLiteral("RCHL"), ls().YearCode})
                         .toInt();
    if (written != s.written || serials != rows) {
        std::fprintf(stderr, "%s: %d rows written, %d serials for %d challans\n", qPrintable(r->engine), written,
                     serials, rows);
        return false;
    }
    const QString top = challan::ChallanNumbering(cn).nextSerial(ls().YearCode);
    std::printf("  %-10s %8d weighings: next serial %s\n", qPrintable(r->engine), r->weighings, qPrintable(top));
    std::fflush(stdout);
    return true;
}

ConnectionParams pgAdmin() { return bench::pgServerParams(QStringLiteral("postgres")); }

} // namespace

int main(int argc, char** argv)
{
    // The heap as the program keeps it.
    bench::setUpHeap();
    LocalZone::readOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("sizes"), QStringLiteral("Weighings per year, comma-separated."), QStringLiteral("LIST"),
                 QStringLiteral("10000,100000,1000000")});
    p.addOption({QStringLiteral("saves"), QStringLiteral("Challans saved per size (default 1000)."), QStringLiteral("N"),
                 QStringLiteral("1000")});
    p.addOption({QStringLiteral("engines"), QStringLiteral("Engines to measure (default sqlite, and postgresql when a "
                                                            "server is named)."),
                 QStringLiteral("LIST"), QStringLiteral("sqlite,postgresql")});
    p.addOption({QStringLiteral("keep"), QStringLiteral("Keep the data folders in DIR."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("delay-ms"), QStringLiteral("Delay added per round trip in the slow run (default 0.5)."),
                 QStringLiteral("MS"), QStringLiteral("0.5")});
    p.process(app);

    QList<int> sizes;
    for (const QString& s : p.value(QStringLiteral("sizes")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        sizes << qMax(1000, s.trimmed().toInt());
    const int saves = qMax(4, p.value(QStringLiteral("saves")).toInt());
    QTemporaryDir temp;
    const QString base = p.isSet(QStringLiteral("keep")) ? p.value(QStringLiteral("keep")) : temp.path();
    QDir().mkpath(base);

    // Messages a window would show are answered and counted, never shown.
    Ui::ScriptedUi ui;
    QStringList engines;
    for (const QString& e : p.value(QStringLiteral("engines")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (e == QLatin1String("sqlite") || (e == QLatin1String("postgresql") && bench::pgServerNamed()))
            engines << e;

    // PostgreSQL through a proxy that counts the round trips and can add a
    // delay to each.
    std::unique_ptr<bench::DelayProxy> proxy;
    if (engines.contains(QStringLiteral("postgresql"))) {
        const ConnectionParams a = pgAdmin();
        proxy = std::make_unique<bench::DelayProxy>(a.host, a.port);
        if (!proxy->start())
            return 1;
        g_proxy = proxy.get();
    }
    g_delayUs = int(p.value(QStringLiteral("delay-ms")).toDouble() * 1000 + 0.5);

    QElapsedTimer whole;
    whole.start();
    std::vector<Result> results;
    QStringList pgDatabases;
    bool ok = true;
    constexpr int kBlocks = 4;
    const int perBlock = qMax(1, saves / kBlocks);
    for (const QString& engine : engines) {
        // Every size's year first; then each size's opening and look-ups;
        // then the saves in blocks, the sizes taking turns, so that the
        // machine's load falls on every size alike and the growth from the
        // smallest year to the largest is measured side by side.
        std::vector<SizeRun> runs;
        for (int n : sizes) {
            SizeRun run;
            run.home = QDir(base).filePath(QStringLiteral("%1-%2").arg(engine).arg(n));
            run.r.engine = engine;
            run.r.weighings = n;
            QDir(run.home).removeRecursively();
            QDir().mkpath(run.home);
            // The company's database name holds 20 characters at most.
            const QString db = QStringLiteral("qobs%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
            resetLoginState();
            AppEnv::setHome(run.home);
            if (engine == QLatin1String("postgresql")) {
                const ConnectionParams a = pgAdmin();
                AppEnv::writeServerSettings({a.driver, a.host, a.port, a.login, QString()});
                pgDatabases << db;
            } else {
                AppEnv::writeServerSettings({QStringLiteral("QSQLITE"), QStringLiteral("127.0.0.1"), 1433, QString(), QString()});
            }
            // The largest year runs past 999999: 3 in 4 weighings are challans.
            const int firstSerial = n >= 1000000 ? 400000 : 0;
            if (!bench::runDatagen(run.home, n, firstSerial, db)) {
                ok = false;
                break;
            }
            // The program meets the server through the proxy (a SQLite
            // folder keeps its file).
            if (proxy && engine == QLatin1String("postgresql")) {
                const ConnectionParams a = pgAdmin();
                AppEnv::writeServerSettings({a.driver, QStringLiteral("127.0.0.1"), proxy->port(), a.login, QString()});
            }
            runs.push_back(run);
        }
        for (SizeRun& run : runs)
            ok = ok && openAndLookUps(run);
        for (int b = 0; b < kBlocks && ok; ++b)
            for (SizeRun& run : runs)
                ok = ok && saveBlock(run, perBlock);
        for (SizeRun& run : runs)
            ok = ok && slowRuns(run, perBlock) && finish(run);
        if (!ok)
            break;
        for (const SizeRun& run : runs)
            results.push_back(run.r);
        resetLoginState();
    }
    if (!pgDatabases.isEmpty()) {
        Connection admin;
        if (admin.open(pgAdmin()))
            for (const QString& db : pgDatabases)
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db));
    }

    std::printf("\nsave: a challan saved as the window saves it; bare: the same row by one INSERT prepared once, in a "
                "transaction of its own (BEGIN, INSERT, COMMIT); medians\n");
    std::printf("%-10s %10s %9s %9s %7s %9s %9s %10s\n", "engine", "weighings", "save ms", "bare ms", "ratio",
                "open ms", "truck ms", "look-ups");
    double worst = 0;
    for (const Result& r : results) {
        std::printf("%-10s %10d %9.2f %9.2f %7.2f %9.1f %9.3f %10.3f\n", qPrintable(r.engine), r.weighings, r.save, r.bare,
                    r.ratio(), r.open, r.truck, r.lookups);
        if (r.saveTrips > 0)
            std::printf("%-10s %10s round trips: save %.1f, bare %.1f; with %.1f ms each: save %.2f ms, bare %.2f ms, "
                        "ratio %.2f\n",
                        "", "", r.saveTrips, r.bareTrips, g_delayUs / 1000.0, r.slowSave, r.slowBare, r.slowRatio());
        worst = std::max(worst, r.ratio());
    }
    // The promises: every save within 3 bare inserts, and at a million
    // weighings within 1.3 times a save at 10,000 (where both were measured).
    for (const QString& engine : engines) {
        const Result* small = nullptr;
        const Result* big = nullptr;
        double worstOfEngine = 0;
        for (const Result& r : results) {
            if (r.engine != engine)
                continue;
            worstOfEngine = std::max(worstOfEngine, r.ratio());
            if (r.weighings == 10000)
                small = &r;
            if (r.weighings == 1000000)
                big = &r;
        }
        if (worstOfEngine > 0) {
            const bool within = worstOfEngine <= 3.0;
            std::printf("%s: worst ratio %.2f (at most 3): %s\n", qPrintable(engine), worstOfEngine, within ? "yes" : "NO");
            ok = ok && within;
        }
        if (big && small) {
            const double growth = big->save / small->save;
            const bool within = growth <= 1.3;
            std::printf("%s: time per save at a million weighings %.2f times that at 10,000, the sizes taking turns "
                        "(at most 1.3): %s\n",
                        qPrintable(engine), growth, within ? "yes" : "NO");
            ok = ok && within;
        }
    }
    std::printf("messages answered: %d; whole run %.1f s\n", int(ui.shown().size()), whole.elapsed() / 1000.0);
    std::printf("worst save ratio %.2f\n", worst);
    return ok ? 0 : 1;
}
