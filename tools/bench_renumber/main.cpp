// Measures the renumbering of a year's book of cash bills against the bare
// SQL of the same work. The book: N cash bills (Sale, document code SALE)
// over a year, each with an item line (iled), two ledger lines (gl_led) and
// its royalty pass (royal.BILLNO), beside a tenth as many passes no bill
// covers. The renumbering is the voucher renumbering of the program (book
// SALE with its ledger and stock lines); the bare SQL gives the same new
// numbers in one statement (ROW_NUMBER in date order into a table of
// numbers) and writes the bills, their lines, ledger lines and passes by
// one statement each, in one transaction. Runs alternate, bare then
// program, renumbering from 1 and from 1000001 in turn so that every run
// writes every number; the median and range of each, and the ratio of the
// medians and its range over the rounds, are printed for each size.
//
//   bench_renumber [N ...]   (default 100000; e.g. 100000 1000000 for the growth)
//
// SQLite always; PostgreSQL as well when QO_PG_HOST (QO_PG_PORT, QO_PG_USER)
// name a server, as ./test.sh sets them.
#include "BenchCommon.h"
#include "billing/older/VoucherRenumber.h"
#include "platform/Connection.h"
#include "platform/RowBatch.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;
const QDate kFirst(2024, 4, 1);

bool fill(Connection& cn, int n)
{
    if (!bench::createYearTables(cn))
        return false;
    TransactionGuard tr(cn);
    bool ok = tr.ok();
    RowBatch bills(cn, QStringLiteral("Sale"),
                   {QStringLiteral("Id"), QStringLiteral("dbc"), QStringLiteral("invtype"), QStringLiteral("Invno"),
                    QStringLiteral("Date"), QStringLiteral("Pcode"), QStringLiteral("PCodeC"), QStringLiteral("Chlno"),
                    QStringLiteral("FDate"), QStringLiteral("tDate"), QStringLiteral("Ent"), QStringLiteral("Amount")});
    RowBatch lines(cn, QStringLiteral("iled"),
                   {QStringLiteral("MastId"), QStringLiteral("dbc"), QStringLiteral("Invno"), QStringLiteral("Date"),
                    QStringLiteral("srno"), QStringLiteral("Icode"), QStringLiteral("Qty")});
    RowBatch ledger(cn, QStringLiteral("gl_led"),
                    {QStringLiteral("mastid"), QStringLiteral("invno"), QStringLiteral("dbc"), QStringLiteral("pcode"),
                     QStringLiteral("pcodec"), QStringLiteral("nt"), QStringLiteral("amount"), QStringLiteral("date")});
    RowBatch passes(cn, QStringLiteral("royal"),
                    {QStringLiteral("Id"), QStringLiteral("dbc"), QStringLiteral("Date"), QStringLiteral("rpno"),
                     QStringLiteral("Pcode"), QStringLiteral("Icode"), QStringLiteral("BTQty"), QStringLiteral("BILLNO")});
    int passId = 0;
    for (int i = 1; ok && i <= n; ++i) {
        const QDate day = kFirst.addDays(i % 365);
        const QString number = QStringLiteral("C%1/24-25").arg(i, 5, 10, QLatin1Char('0'));
        const QString rpno = QString::number(i);
        ok = bills.add(QVariantList{i, QStringLiteral("SALE"), QStringLiteral("T"), number, day, 100, 900, rpno, day, day,
                                    QStringLiteral("M"), 7500})
            && lines.add(QVariantList{i, QStringLiteral("SALE"), number, day, 1, 1, 10})
            && ledger.add(QVariantList{i, number, QStringLiteral("SALE"), 100, 900, QStringLiteral("D"), 7500, day})
            && ledger.add(QVariantList{i, number, QStringLiteral("SALE"), 900, 100, QStringLiteral("C"), 7500, day})
            && passes.add(QVariantList{++passId, QStringLiteral("ROYL"), day, rpno, 100, 1, 10, number});
        if (ok && i % 10 == 0)
            ok = passes.add(QVariantList{++passId, QStringLiteral("ROYL"), day, QStringLiteral("X%1").arg(i), 100, 1, 10,
                                         QString()});
    }
    ok = ok && bills.flush() && lines.flush() && ledger.flush() && passes.flush() && tr.commit();
    if (!ok)
        std::fprintf(stderr, "cannot fill the book: %s\n", qPrintable(cn.errorText()));
    return ok && cn.exec(QStringLiteral("ANALYZE"));
}

// The same work in bare SQL: the numbers by ROW_NUMBER, then a statement
// for the bills, the item lines, the ledger lines and the passes.
bool bare(Connection& cn, int start)
{
    TransactionGuard tr(cn);
    return tr.ok() && cn.exec(QStringLiteral("DELETE FROM bare_map"))
        && cn.exec(QStringLiteral("INSERT INTO bare_map SELECT Id, Invno, "
                                  "CAST(ROW_NUMBER() OVER (ORDER BY Date, Id) + ? - 1 AS TEXT) FROM Sale WHERE dbc = 'SALE'"),
                   {start})
        && cn.exec(QStringLiteral("UPDATE Sale SET DummyInv = Invno, Invno = m.newno FROM bare_map m WHERE Sale.Id = m.k"))
        && cn.exec(QStringLiteral("UPDATE iled SET DummyInv = invno, invno = m.newno FROM bare_map m "
                                  "WHERE iled.dbc = 'SALE' AND iled.MastId = m.k"))
        && cn.exec(QStringLiteral("UPDATE gl_led SET DummyInv = invno, invno = m.newno FROM bare_map m "
                                  "WHERE gl_led.dbc = 'SALE' AND gl_led.mastid = m.k"))
        && cn.exec(QStringLiteral("UPDATE royal SET BILLNO = m.newno FROM bare_map m "
                                  "WHERE royal.dbc = 'ROYL' AND royal.BILLNO = m.oldno"))
        && tr.commit();
}

bool renumber(Connection& cn, int start)
{
    const olderbills::RenumberResult r =
        olderbills::RenumberBooks(cn, {{QStringLiteral("SALE"), QString::number(start), QString(), true, true, false}});
    if (!r.ok)
        std::fprintf(stderr, "renumbering failed: %s\n", qPrintable(r.error));
    return r.ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool measure(const QString& engine, Connection& cn, int n)
{
    std::vector<double> bareMs, runMs, ratios;
    if (!cn.exec(QStringLiteral("CREATE TEMP TABLE bare_map (k BIGINT PRIMARY KEY, oldno TEXT, newno TEXT)"))
        || !cn.exec(QStringLiteral("CREATE INDEX bare_map_old ON bare_map (oldno)"))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(engine), qPrintable(cn.errorText()));
        return false;
    }
    int start = 1;
    auto timed = [&](bool (*work)(Connection&, int)) {
        QElapsedTimer t;
        t.start();
        const bool ok = work(cn, start);
        start = start == 1 ? 1000001 : 1;
        return ok ? t.nsecsElapsed() / 1e6 : -1.0;
    };
    for (int round = 0; round < kRounds; ++round) {
        const double b = timed(bare);
        const double r = timed(renumber);
        if (b < 0 || r < 0) {
            std::fprintf(stderr, "%s: a run failed: %s\n", qPrintable(engine), qPrintable(cn.errorText()));
            return false;
        }
        bareMs.push_back(b);
        runMs.push_back(r);
        ratios.push_back(r / b);
    }
    // After the last run the bills' numbers, lines and passes agree.
    const int agree = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Sale s JOIN royal r ON r.rpno = s.Chlno "
                                               "JOIN iled i ON i.MastId = s.Id WHERE s.dbc = 'SALE' "
                                               "AND r.BILLNO = s.Invno AND i.Invno = s.Invno"))
                          .toInt();
    auto range = [](const std::vector<double>& v) {
        return std::pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    const auto [bLo, bHi] = range(bareMs);
    const auto [rLo, rHi] = range(runMs);
    const auto [qLo, qHi] = range(ratios);
    std::printf("%-10s bills %8d (%d rounds)\n", qPrintable(engine), n, kRounds);
    std::printf("  bare SQL      median %9.1f ms  range %9.1f .. %9.1f\n", median(bareMs), bLo, bHi);
    std::printf("  renumbering   median %9.1f ms  range %9.1f .. %9.1f\n", median(runMs), rLo, rHi);
    std::printf("  ratio         median %9.2f     range %9.2f .. %9.2f   (bills agreeing with their lines and passes: %d)\n",
                median(ratios), qLo, qHi, agree);
    std::fflush(stdout);
    return agree == n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(1, atoi(argv[i])));
    if (sizes.empty())
        sizes.push_back(100000);
    int failures = 0;
    for (int n : sizes)
        failures += bench::onEveryEngine(QStringLiteral("qo_bench_renumber_"), n, fill,
                                         [n](const QString& engine, Connection& cn) { return measure(engine, cn, n); });
    return failures == 0 ? 0 : 1;
}
