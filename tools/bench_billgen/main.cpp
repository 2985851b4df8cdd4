// Measures bill generation from delivery challans against the bare SQL of the
// same work: a month of N unbilled challans of P parties billed in one run,
// one bill per party. The bare run reads each party's challans with the same
// query, inserts the header and the lines through prepared statements with
// figures it already knows and marks the challans by Id, in one transaction;
// the generation does the same with its tax look-up, arithmetic, numbering
// and checks. Best of three runs each, printed side by side as a ratio, for
// N/10 and N challans (growth with size).
//
//   bench_billgen [N] [P] [challans|older]   (default 100000 challans, 200 parties, both)
//
// Then cash bills from N royalty passes (a bill each) and carting bills from
// N trips (a bill per party), each run against the bare SQL of its writes;
// "challans" or "older" runs only the one part.
//
// SQLite always; PostgreSQL as well when QO_PG_HOST (QO_PG_PORT, QO_PG_USER)
// name a server, as ./test.sh sets them.
#include "BenchCommon.h"
#include "OlderRuns.h"
#include "billing/sales/BillGeneration.h"
#include "core/LoginState.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Challans, the bare query and the generation request all use this one year code; with differing
// codes a run would find nothing to bill.
const QString kYear = QStringLiteral("2425");
// Both ends count, since the query uses BETWEEN: 31 days, as many as the dates fillChallans
// spreads its rows over.
const QDate kFrom(2024, 7, 1);
const QDate kTo(2024, 7, 31);

// The Ids are fixed because other steps rely on them: items 1 to 3 and parties 1 to P are what
// fillChallans refers to, and the type name 'GST 5%' is the one generate asks for.
bool fillMasters(Connection& cn, int parties)
{
    TransactionGuard tr(cn);
    bool ok = tr.ok()
        && cn.exec(QStringLiteral("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES (1, 'GST 5', 2.5, 2.5, 5)"))
        && cn.exec(QStringLiteral("INSERT INTO GstType (ID, Type, Tname, stp, Cstp, vatyn, cstyn) "
                                  "VALUES (1, 1, 'GST 5%', 5, 0, 1, 0)"))
        && cn.exec(QStringLiteral("INSERT INTO ItemMaster (Id, Name, OrderNo, Unit) VALUES (1, 'METAL', 1, 'Ton'), "
                                  "(2, 'GRIT', 2, 'Ton'), (3, 'DUST', 3, 'Ton')"));
    QSqlQuery q = cn.prepare(QStringLiteral("INSERT INTO PartyMaster (Id, AcType, Name) VALUES (?, 1, ?)"), &ok);
    for (int p = 1; ok && p <= parties; ++p)
        ok = cn.run(q, {p, QStringLiteral("PARTY %1").arg(p, 4, 10, QLatin1Char('0'))});
    q.finish();
    return ok && tr.commit();
}

// Challan i goes to party 1 + i % parties and item 1 + i % 3, so with 200 parties challan 200
// belongs to party 1 and challan 201 to party 2. Every party gets a challan only if n is at least
// parties, which generate's count of bills depends on.
bool fillChallans(Connection& cn, int n, int parties)
{
    TransactionGuard tr(cn);
    bool ok = tr.ok();
    QSqlQuery q = cn.prepare(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, dbc, YearId, Date, PartyMid, Imid, PassNo, "
                                            "PassTon, NetWeightTon, RatePerTon, InvoiceNo) "
                                            "VALUES (?, ?, 'RCHL', ?, ?, ?, ?, ?, ?, ?, ?, '-')"),
                             &ok);
    // Every row is billable: i % 31 keeps the date from 1 to 31 July, and the tonnage is at least
    // 10. For i = 1234 the pass weighs 24.234 tons and, as i % 3 is 1, is item 2 at a rate of 450.
    for (int i = 1; ok && i <= n; ++i)
        ok = cn.run(q, {i, QString::number(i), kYear, kFrom.addDays(i % 31), 1 + i % parties, 1 + i % 3,
                        QString::number(i), QStringLiteral("%1.%2").arg(10 + i % 20).arg(i % 1000, 3, 10, QLatin1Char('0')),
                        QStringLiteral("25.500"), QStringLiteral("%1").arg(400 + 50 * (i % 3))});
    q.finish();
    return ok && tr.commit();
}

// Makes the same challans unbilled again by putting back the '-' that the bare query selects on.
// Without it the second run would find no rows, and its bills would meet the Ids and numbers of
// the first.
bool reset(Connection& cn)
{
    return cn.exec(QStringLiteral("DELETE FROM SaleIled")) && cn.exec(QStringLiteral("DELETE FROM Sale"))
        && cn.exec(QStringLiteral("UPDATE RoyaltyPass SET InvoiceNo = '-'"));
}

// The same reads and writes without the generation's machinery.
bool bare(Connection& cn, int parties)
{
    TransactionGuard tr(cn);
    bool ok = tr.ok();
    // The LEFT JOIN is there only for the item's OrderNo, which sets the order of the bill lines;
    // a challan whose item has no master row would still be read.
    QSqlQuery sel = cn.prepare(QStringLiteral("SELECT a.Id, a.Imid, a.PassTon, a.RatePerTon, a.Date, a.PassNo "
                                              "FROM RoyaltyPass a LEFT JOIN ItemMaster b ON b.Id = a.Imid "
                                              "WHERE a.PartyMid = ? AND a.InvoiceNo = '-' AND a.Date BETWEEN ? AND ? "
                                              "AND a.YearId = ? AND a.PassTon > 0 ORDER BY b.OrderNo, a.Date, a.Id"),
                               &ok);
    // The amounts are constants that agree with one another, not sums of the rows read: 1000 plus
    // royalty 500 is 1500 taxable, two taxes of 2.5 % are 37.5 each, and the bill is 1575. The
    // bare run thus writes a full header without spending time on arithmetic.
    QSqlQuery head = cn.prepare(QStringLiteral("INSERT INTO Sale (Id, YearId, InvoiceType, InvId, InvoiceNo, Date, Pmid, "
                                               "FromDate, ToDate, Tmid, totalTrips, TotalTon, TotalAmt, RoyaltyRate, "
                                               "RoyaltyAmt, TaxableAmt, VATTaxRate, AddiVATTaxRate, VatTaxAmt, "
                                               "addiVatTaxAmt, RoundOffAmt, BillAmt, IRN) "
                                               "VALUES (?, ?, 'Tax Invoice', ?, ?, ?, ?, ?, ?, 1, ?, 100, 1000, 5, 500, "
                                               "1500, 2.5, 2.5, 37.5, 37.5, 0, 1575, '')"),
                                &ok);
    QSqlQuery line = cn.prepare(QStringLiteral("INSERT INTO SaleIled (SaleId, Imid, Qty, Unit, RateWithTax, RateWithoutTax, "
                                               "Amt, RpDate, rpno, Vat, AddiVat) VALUES (?, ?, ?, 'Ton', ?, 400, 1000, ?, ?, "
                                               "2.5, 2.5)"),
                                &ok);
    // The second condition lets a challan be marked only while it is still unbilled, so a number
    // once written is not replaced.
    QSqlQuery mark = cn.prepare(QStringLiteral("UPDATE RoyaltyPass SET InvoiceNo = ? WHERE Id = ? AND InvoiceNo = '-'"), &ok);
    for (int p = 1; ok && p <= parties; ++p) {
        // One prepared SELECT is run again for each party with new values.
        ok = cn.run(sel, {p, kFrom, kTo, kYear});
        std::vector<QVariantList> rows;
        // The rows are held in memory before anything is written: the header needs their count for
        // totalTrips, and marking changes the same InvoiceNo that this query selects on.
        while (ok && sel.next())
            rows.push_back({sel.value(0), sel.value(1), sel.value(2), sel.value(3), sel.value(4), sel.value(5)});
        // Party 12 gets AB00012, the same form as the AB00001 from which the generation starts.
        const QString number = QStringLiteral("AB%1").arg(p, 5, 10, QLatin1Char('0'));
        // The party number p also serves as the bill's Id and InvId, which works because reset has
        // emptied Sale.
        ok = ok && cn.run(head, {p, kYear, p, number, kTo, p, kFrom, kTo, int(rows.size())});
        for (const QVariantList& r : rows) {
            if (!ok)
                break;
            // Column 0 is the challan's Id, used only for marking; columns 1 to 5 fill the line,
            // with the date turned into text such as 05-07-2024.
            ok = cn.run(line, {p, r[1], r[2], r[3], r[4].toDate().toString(QStringLiteral("dd-MM-yyyy")), r[5]})
                && cn.run(mark, {number, r[0]});
        }
    }
    sel.finish();
    return ok && tr.commit();
}

// Bills the whole month in one GenerateBills call. The look-up of parties with BillingParties is
// part of the timed work, whereas bare simply counts from 1 to P.
bool generate(Connection& cn, int parties)
{
    sales::GenerationRequest rq;
    rq.yearCode = kYear;
    rq.prefix = QStringLiteral("AB");
    rq.from = kFrom;
    rq.to = kTo;
    rq.billDate = kTo;
    rq.taxTypeName = QStringLiteral("GST 5%");
    rq.firstNumber = QStringLiteral("AB00001");
    rq.royaltyPerTon = Decimal(5);
    for (const sales::BillingParty& p : sales::BillingParties(cn, kYear, kFrom, kTo))
        rq.parties.push_back(p.id);
    const sales::GenerationResult r = sales::GenerateBills(cn, rq);
    if (!r.ok)
        std::fprintf(stderr, "generation failed: %s %s\n", qPrintable(r.refusal), qPrintable(cn.errorText()));
    // A run that succeeds but yields more or fewer bills than parties counts as failed, so its
    // time is never set against the bare run's.
    return r.ok && int(r.bills.size()) == parties;
}

// Returns milliseconds. The work runs even if ok is already false, and an earlier failure stays
// recorded; the time comes back in either case, so callers must check ok before using it.
double timed(const std::function<bool()>& work, bool* ok)
{
    QElapsedTimer t;
    t.start();
    *ok = work() && *ok;
    return t.nsecsElapsed() / 1e6;
}

bool runSize(const QString& label, Connection& cn, int n, int parties)
{
    // The challans of the previous size go first, because fillChallans numbers its Ids from 1 each
    // time.
    bool ok = cn.exec(QStringLiteral("DELETE FROM RoyaltyPass")) && reset(cn) && fillChallans(cn, n, parties);
    if (!ok) {
        std::fprintf(stderr, "%s: cannot fill the challans: %s\n", qPrintable(label), qPrintable(cn.errorText()));
        return false;
    }
    // Larger than any real time, so the first run always replaces it.
    double bareMs = 1e300, genMs = 1e300;
    for (int run = 0; run < 3 && ok; ++run) {
        // Bare and generation take turns within each round, each starting from a fresh reset, and
        // the lowest time of each is kept.
        ok = reset(cn);
        bareMs = std::min(bareMs, timed([&] { return bare(cn, parties); }, &ok));
        ok = ok && reset(cn);
        genMs = std::min(genMs, timed([&] { return generate(cn, parties); }, &ok));
    }
    if (!ok) {
        std::fprintf(stderr, "%s: the run failed: %s\n", qPrintable(label), qPrintable(cn.errorText()));
        return false;
    }
    std::printf("%-10s challans %7d, parties %d\n", qPrintable(label), n, parties);
    std::printf("  bare SQL (read, insert, mark) %10.1f ms\n", bareMs);
    std::printf("  bill generation               %10.1f ms   ratio %.2f\n", genMs, genMs / bareMs);
    std::fflush(stdout);
    return true;
}

// The tables, the tax masters and the parties.
bool createTables(const QString& label, Connection& cn, int parties)
{
    QString error;
    // Both sets of tables go into one database, as every fill and query here uses the single
    // connection.
    if (!schema::create(cn, schema::Db::Main, &error) || !schema::create(cn, schema::Db::Year, &error)) {
        std::fprintf(stderr, "%s: cannot create the tables: %s\n", qPrintable(label), qPrintable(error));
        return false;
    }
    if (!fillMasters(cn, parties)) {
        std::fprintf(stderr, "%s: cannot fill the masters: %s\n", qPrintable(label), qPrintable(cn.errorText()));
        return false;
    }
    return true;
}

// The smaller size never drops below one challan per party: with N = 1000 and 200 parties, N/10
// would be 100, so 200 are used.
bool runEngine(const QString& label, Connection& cn, int n, int parties)
{
    return runSize(label, cn, std::max(parties, n / 10), parties) && runSize(label, cn, n, parties);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and becomes 1.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int parties = argc > 2 ? std::max(1, atoi(argv[2])) : 200;
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    // Each part is switched off only by the other's name, so a missing or unknown word runs both.
    const bool challans = only != QLatin1String("older");
    const bool older = only != QLatin1String("challans");
    QTemporaryDir dir;
    int failures = 0;

    {
        // The inner block destroys the connection before the temporary folder that holds its
        // database file.
        Connection cn;
        ConnectionParams p;
        p.database = dir.filePath(QStringLiteral("server.db"));
        // The steps stop at the first one that fails, and the tables are made whichever part was
        // chosen.
        if (!cn.open(p) || !createTables(QStringLiteral("sqlite"), cn, parties)
            || (challans && !runEngine(QStringLiteral("sqlite"), cn, n, parties))
            || (older && !benchOlderRuns(QStringLiteral("sqlite"), p, n)))
            ++failures;
    }

    // Runs even if SQLite failed; either engine's failure makes the exit code 1.
    if (!bench::onPgScratchDatabase(QStringLiteral("qo_bench_billgen_"), [&](const QString& name) {
            Connection cn;
            return cn.open(bench::pgServerParams(name)) && createTables(QStringLiteral("postgresql"), cn, parties)
                && (!challans || runEngine(QStringLiteral("postgresql"), cn, n, parties))
                && (!older || benchOlderRuns(QStringLiteral("postgresql"), bench::pgServerParams(name), n));
        }))
        ++failures;
    return failures == 0 ? 0 : 1;
}
