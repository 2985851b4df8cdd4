// Fills a data folder's database with a realistic quarry year: parties,
// plants, materials, places, vehicles for challans and inward passes,
// quarries, and N weighings across both document codes. Sets the folder up
// first when it is new (SQLite, or the server its Server.ini names, under the
// main database name given).
//
//   datagen --home DIR [--weighings N] [--seed S] [--first-serial K] [--database NAME]
//
// --first-serial K numbers the year's serials from K + 1 on (a year that
// runs past 999999). A large fill drops the weighing table's indexes and
// makes them again afterwards, which is much faster than keeping them.
#include "core/LoginState.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "shell/setup/DataIni.h"
#include "shell/setup/Setup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Prepares sql once, then runs it for i = 0 to n - 1 with the values row(i) returns, which must
// stand in the order of the placeholders. The first failure ends the loop and is printed here, so
// callers have only the result to carry on.
bool bulk(Connection& c, const QString& sql, int n, const std::function<QVariantList(int)>& row)
{
    bool ok = false;
    QSqlQuery q = c.prepare(sql, &ok);
    for (int i = 0; ok && i < n; ++i)
        ok = c.run(q, row(i));
    if (!ok)
        std::fprintf(stderr, "datagen: %s\n", qPrintable(c.errorText()));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("home"), QStringLiteral("Data folder."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("weighings"), QStringLiteral("Number of weighings (default 10000)."), QStringLiteral("N"),
                 QStringLiteral("10000")});
    p.addOption({QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("S"), QStringLiteral("1")});
    p.addOption({QStringLiteral("first-serial"), QStringLiteral("Serials of the year go on from K + 1 (default 0)."),
                 QStringLiteral("K"), QStringLiteral("0")});
    p.addOption({QStringLiteral("database"), QStringLiteral("Main database name of a new data folder."),
                 QStringLiteral("NAME"), QStringLiteral("QuarryOffice")});
    p.process(app);
    // The parser declares "home" so that process() accepts the option and lists it in the help.
    // Its value is not read from p: the whole argument list goes to initHome.
    AppEnv::initHome(app.arguments());

    // A folder that is set up already skips this block, so --database has no effect on it.
    // Failures up to the opening of the year database exit with 2, a failed fill with 1.
    if (!IsSetUp()) {
        SetupValues v;
        v.company = QStringLiteral("Shree Ambica Stone Crusher");
        v.finYear = CurrentFinancialYear(QDate::currentDate());
        v.sitePassword = QStringLiteral("site");
        v.user = QStringLiteral("admin");
        v.password = QStringLiteral("admin");
        v.database = p.value(QStringLiteral("database"));
        QString error;
        if (!RunSetup(v, &error)) {
            std::fprintf(stderr, "datagen: %s\n", qPrintable(error));
            return 2;
        }
    }
    SetServerValues(PeekDataIni());
    if (!OpenMain()) {
        std::fprintf(stderr, "datagen: cannot open the main database\n");
        return 2;
    }
    // With several years in tbYear, the one with the highest YearId is filled.
    const int yearId = CnMain().scalar(QStringLiteral("SELECT MAX(YearId) FROM tbYear")).toInt();
    if (!LoadYearValues(yearId) || !OpenYear()) {
        std::fprintf(stderr, "datagen: cannot open the year database\n");
        return 2;
    }
    const LoginState& s = ls();
    Connection& c = CnYear();
    // The same seed gives the same rows only while the draws keep their number and order: one more
    // rng call changes the values drawn after it.
    QRandomGenerator rng(p.value(QStringLiteral("seed")).toUInt());
    const int weighings = p.value(QStringLiteral("weighings")).toInt();

    const QStringList materials = {QStringLiteral("40 MM"), QStringLiteral("20 MM"), QStringLiteral("10 MM"),
                                   QStringLiteral("6 MM"), QStringLiteral("GRIT"), QStringLiteral("DUST"),
                                   QStringLiteral("WMM"), QStringLiteral("BOULDER")};
    // The weighings draw their master keys from these counts as firstId plus an index, without
    // reading the tables back.
    const int parties = 200, plants = 3, places = 50, vehicles = 300, mines = 10;
    const QStringList ranges = {QStringLiteral("SABARKANTHA"), QStringLiteral("ARVALLI"), QStringLiteral("MAHESANA"),
                                QStringLiteral("GANDHINAGAR"), QStringLiteral("AHMADABAD")};
    // Keys go on from the highest of every master table, so a second run adds
    // to the first.
    int firstId = 1;
    // One start serves all six tables: if the highest Id is 203 in PartyMaster and lower
    // elsewhere, every table goes on from 204. The shared start is what lets a weighing work out a
    // party, item, place, vehicle or quarry key from firstId alone.
    for (const char* t : {"PartyMaster", "ItemMaster", "PlaceMaster", "VehicalMasterC", "VehicalMasterI", "MinesMaster"})
        firstId = qMax(firstId, c.scalar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM %1").arg(QLatin1String(t))).toInt() + 1);

    // Masters, index changes and weighings share this one transaction, which is committed only
    // after all of them succeeded. From here on "ok = ok && ..." skips the remaining writes once
    // one has failed.
    TransactionGuard tr(c);
    bool ok = bulk(c, QStringLiteral("INSERT INTO PartyMaster (Id, AcType, Name, Add1, City, StateName, StateNo, MobileNo, "
                                     "Gsttinno, isPlant) VALUES (?, ?, ?, ?, ?, 'Gujarat', '24', ?, ?, ?)"),
                   parties + plants, [&](int i) {
                       // Plants are party rows placed after the parties: i = 0 to 199 are parties,
                       // i = 200 to 202 become PLANT 1 to PLANT 3 with Ids from firstId + 200. The
                       // weighings rely on this split when they draw PartyMid and PlantMid.
                       const bool plant = i >= parties;
                       return QVariantList{firstId + i, 1,
                                           plant ? QStringLiteral("PLANT %1").arg(i - parties + 1)
                                                 : QStringLiteral("PARTY %1 CONSTRUCTION").arg(i + 1),
                                           QStringLiteral("Plot %1, GIDC").arg(i + 1), QStringLiteral("Himatnagar"),
                                           QStringLiteral("98%1").arg(10000000 + i), QStringLiteral("24AAAAA%1Z5").arg(1000 + i),
                                           plant ? 1 : 0};
                   });
    // Each material with its short name (the reports' column headings) and
    // its place in the reports, as the material window saves them.
    ok = ok && bulk(c, QStringLiteral("INSERT INTO ItemMaster (Id, Name, ShortName, OrderNo, HSNCODE, GST_P, SGST_P, "
                                      "CGST_P, Unit) VALUES (?, ?, ?, ?, '2517', 5, 2.5, 2.5, 'TON')"),
                    int(materials.size()), [&](int i) {
                        return QVariantList{firstId + i, materials.at(i), materials.at(i), i + 1};
                    });
    ok = ok && bulk(c, QStringLiteral("INSERT INTO PlaceMaster (Id, Name) VALUES (?, ?)"), places,
                    [&](int i) { return QVariantList{firstId + i, QStringLiteral("SITE %1").arg(i + 1)}; });
    for (const char* table : {"VehicalMasterC", "VehicalMasterI"})
        ok = ok && bulk(c, QStringLiteral("INSERT INTO %1 (Id, VehicalNo, TareWeight) VALUES (?, ?, ?)").arg(QLatin1String(table)),
                        vehicles, [&](int i) {
                            // Both vehicle tables get the same Ids, numbers and tares. The tare
                            // runs from 9000 up in steps of 37 and wraps below 15000: vehicle 162
                            // has 14994, vehicle 163 has 9031. The weighings repeat the number and
                            // tare formulas, so a change here must be made there too.
                            return QVariantList{firstId + i, QStringLiteral("GJ09AB%1").arg(1000 + i, 4, 10, QLatin1Char('0')),
                                                double(9000 + (i * 37) % 6000)};
                        });
    ok = ok && bulk(c, QStringLiteral("INSERT INTO MinesMaster (Id, Name, LeasePlace, Taluka) VALUES (?, ?, ?, ?)"), mines,
                    [&](int i) {
                        return QVariantList{firstId + i, QStringLiteral("QUARRY %1").arg(i + 1),
                                            QStringLiteral("Survey %1").arg(100 + i), QStringLiteral("Idar")};
                    });

    const int firstWeighing = c.scalar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM RoyaltyPass")).toInt() + 1;
    // Both end days count: a year from 1 April to 31 March without a 29 February gives 364 + 1 =
    // 365.
    const int days = qMax(1, int(s.FinYearFrom.daysTo(s.FinYearTo)) + 1);
    // The last serial used per document code, [0] for RCHL and [1] for ROYL. The larger of
    // --first-serial and the highest stored serial wins: with 500 asked for and 800 stored, the
    // next is 801. srno goes through numCast before MAX because in text order "999999" stands
    // above "1000000".
    int serial[2];
    for (int k = 0; k < 2; ++k)
        serial[k] = qMax(p.value(QStringLiteral("first-serial")).toInt(),
                         c.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM RoyaltyPass WHERE dbc = ? AND YearId = ?")
                                      .arg(c.dialect().numCast(QStringLiteral("srno"))),
                                  {k ? QStringLiteral("ROYL") : QStringLiteral("RCHL"), s.YearCode})
                             .toInt());
    // A large fill: the indexes of the weighings are made again afterwards.
    const schema::Table* passTable = schema::find(schema::Db::Year, QStringLiteral("RoyaltyPass"));
    // A smaller fill, or a schema without this table, leaves the indexes in place.
    const bool rebuildIndexes = weighings >= 50000 && passTable;
    if (rebuildIndexes)
        for (const schema::Index& ix : passTable->indexes)
            ok = ok && c.exec(QStringLiteral("DROP INDEX IF EXISTS ") + schema::indexName(c.dialect(), *passTable, ix));
    // The time printed at the end leaves out the masters and the index drops, but takes in the
    // inserts, the index rebuild, the commit and ANALYZE.
    QElapsedTimer took;
    took.start();
    // Of the 44 columns 42 are bound. CashPmid and AvakFromStock are a literal 0 in the SQL, so
    // the value list below has no entry for them; a new column has to be added at the same place
    // in all three lists.
    ok = ok && bulk(c, QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, VmCid, Placemid, MMid, PartyMid, "
                                      "PartyName, PlantMid, Imid, ItemName, PassNo, challantype, GrossWeight, TareWeight, "
                                      "NetWeight, NetWeightTon, PassTon, DifferenceTon, CashPmid, gwdate, Gwtime, twDate, "
                                      "twtime, InvoiceNo, RatePerTon, Amount, WRatePerTon, WAmount, Place, totalkm, VmIid, "
                                      "AvakFromStock, WeightID, YearId, dbc, IO, PrintStatus, DriverName, transname, "
                                      "SSPRANGE, SSPNo, VhlType) VALUES "
                                      "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, "
                                      "?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    weighings, [&](int i) {
                        // About one weighing in four is an inward pass (ROYL, I), the others are
                        // challans (RCHL, O).
                        const bool inward = rng.bounded(4) == 0;
                        // Six digits is a minimum width: 42 becomes "000042", while 1000000 keeps
                        // its seven digits.
                        const QString srno = QStringLiteral("%1").arg(++serial[inward ? 1 : 0], 6, 10, QLatin1Char('0'));
                        // Spreads the rows evenly and in date order: with 10000 weighings over 365
                        // days, row 5000 falls 182 days after the start and row 9999 falls 364
                        // days after it, the last day. The product is taken in qint64 because an
                        // int would overflow at about 5.9 million rows.
                        const QDate d = s.FinYearFrom.addDays(qint64(i) * days / qMax(1, weighings));
                        const int v = int(rng.bounded(vehicles));
                        const double tare = 9000 + (v * 37) % 6000;
                        // The net weight comes to 8000 to 29999, which the division by 1000 makes
                        // 8 to just under 30 tons.
                        const double gross = tare + 8000 + rng.bounded(22000);
                        const double net = gross - tare;
                        const double tons = net / 1000.0;
                        // One row in five has a pass half a ton short of the weight, so that
                        // DifferenceTon is not zero everywhere.
                        const double pass = tons - (rng.bounded(5) == 0 ? 0.5 : 0.0);
                        const int party = firstId + int(rng.bounded(parties));
                        const int item = int(rng.bounded(materials.size()));
                        const double rate = 300 + 25 * item;
                        // An inward row fills MMid and VmIid and leaves VmCid and Placemid 0; an
                        // outward row does the reverse. Amount covers the pass tons and WAmount
                        // the rest: 12 tons with a pass of 11.5 at 300 give 3450 and 150. A braced
                        // list is evaluated left to right, which keeps the order of the draws
                        // inside it fixed.
                        return QVariantList{firstWeighing + i, srno, d,
                                            QStringLiteral("GJ09AB%1").arg(1000 + v, 4, 10, QLatin1Char('0')),
                                            inward ? 0 : firstId + v, inward ? 0 : firstId + int(rng.bounded(places)),
                                            inward ? firstId + int(rng.bounded(mines)) : 0, party,
                                            QStringLiteral("PARTY %1 CONSTRUCTION").arg(party - firstId + 1),
                                            firstId + parties + int(rng.bounded(plants)), firstId + item, materials.at(item),
                                            QString::number(i + 1), QStringLiteral("Online"), gross, tare, net, tons, pass,
                                            tons - pass, d, QStringLiteral("10:15"), d, QStringLiteral("10:05"),
                                            inward ? QString() : QStringLiteral("-"), rate, rate * pass, rate, rate * (tons - pass),
                                            QStringLiteral("SITE %1").arg(1 + int(rng.bounded(places))), 12.0,
                                            inward ? firstId + v : 0, srno, s.YearCode,
                                            inward ? QStringLiteral("ROYL") : QStringLiteral("RCHL"),
                                            inward ? QStringLiteral("I") : QStringLiteral("O"), 0,
                                            QStringLiteral("DRIVER %1").arg(v % 250 + 1),
                                            QStringLiteral("TRANSPORT %1").arg(v % 40 + 1), ranges.at(i % ranges.size()),
                                            QString::number(i / int(ranges.size()) + 1),
                                            QStringLiteral("Dumper (HGV) - 38")};
                    });
    // Still inside the transaction, so the commit takes the rows and their indexes together.
    if (rebuildIndexes)
        for (const QString& sql : schema::indexStatements(c.dialect(), *passTable))
            ok = ok && c.exec(sql);
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "datagen: nothing written: %s\n", qPrintable(c.errorText()));
        return 1;
    }
    // Gives PostgreSQL's planner fresh statistics after the bulk insert. Its result is not
    // checked: the rows are committed by now.
    if (c.dialect().isPg())
        c.exec(QStringLiteral("ANALYZE"));
    std::printf("datagen: %d parties, %d materials, %d places, %d vehicles, %d quarries, %d weighings in %s (%.1f s)\n",
                parties + plants, int(materials.size()), places, vehicles * 2, mines, weighings, qPrintable(AppEnv::home()),
                took.elapsed() / 1000.0);
    return 0;
}
