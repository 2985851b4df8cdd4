// Measures the renumbering of a year's book of cash bills in its window
// against the bare SQL of the same work. The book: N cash bills (Sale,
// document code SALE) over a year, each with an item line (iled), two
// ledger lines (gl_led) and its royalty pass (royal.BILLNO), beside a tenth
// as many passes no bill covers. The renumbering is driven as a clerk does
// it in "Voucher Re-numbring": the book ticked, Done pressed and the
// question answered Yes; the bare SQL gives the same new numbers in one
// statement (ROW_NUMBER in date order into a table of numbers) and writes
// the bills, their lines, ledger lines and passes by one statement each, in
// one transaction. Runs alternate, bare then window, renumbering from 1 and
// from 1000001 in turn so that every run writes every number; the median
// and range of each, the ratio of the medians and its range over the
// rounds are printed for each size, with the longest the window's event
// loop waited while the renumbering ran (a timer ticks every 20 ms). Last,
// Cancel is pressed half-way through a run: the time it took to stop and
// whether every bill, line and pass kept its number.
//
//   bench_renumber [N ...]   (default 100000; e.g. 100000 1000000 for the growth)
//
// SQLite always; PostgreSQL as well when QO_PG_HOST (QO_PG_PORT, QO_PG_USER)
// name a server, as ./test.sh sets them.
#include "BenchCommon.h"
#include "billing/windows/frmReNumVoucher.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/RowBatch.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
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
    ok = ok && bills.flush() && lines.flush() && ledger.flush() && passes.flush()
        && cn.exec(QStringLiteral("INSERT INTO ReNumVoucher (Name, dbc, FromNo, Ledger, ItemLedger, Billwise, MltFile) "
                                  "VALUES ('Cash Sales', 'SALE', '1', 1, 1, 0, '')"))
        && tr.commit();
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

// What a renumbering in the window came to.
struct WindowRun {
    bool ok = false;
    double ms = 0;
    double longestWaitMs = 0; // the event loop's longest wait between two ticks
    double stoppedInMs = -1;  // from Cancel pressed to the window idle again
    QStringList messages;
};

// A click of the mouse in the middle of the widget (or at `at`).
void click(QWidget* w, QPoint at = {-1, -1})
{
    if (at.x() < 0)
        at = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(w, &release);
}

// The book renumbered from `start` in its window, as a clerk does it: the
// start number kept for the book, the window opened, the book ticked, Done
// pressed and the question answered Yes. With cancelAt, Cancel is pressed
// once the bar has come that far (a fraction).
WindowRun renumberInWindow(Connection& cn, int start, double cancelAt = 0)
{
    WindowRun run;
    if (!cn.exec(QStringLiteral("UPDATE ReNumVoucher SET FromNo = ?"), {QString::number(start)}))
        return run;
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes);
    frmReNumVoucher w;
    w.show();
    QCoreApplication::processEvents();
    Grid* g = w.grdReport;
    const QModelIndex tick = g->model()->index(0, frmReNumVoucher::ColSelect);
    click(g->viewport(), g->visualRect(tick).center());
    if (g->gridModel()->checkState(1, frmReNumVoucher::ColSelect) != Qt::Checked)
        g->gridModel()->setCheckState(1, frmReNumVoucher::ColSelect, Qt::Checked);
    QElapsedTimer clock, gap;
    double cancelledAt = -1;
    QTimer tick20;
    tick20.setInterval(20);
    QObject::connect(&tick20, &QTimer::timeout, [&] {
        run.longestWaitMs = std::max(run.longestWaitMs, gap.nsecsElapsed() / 1e6);
        gap.restart();
        if (cancelAt > 0 && cancelledAt < 0 && w.pb->maximum() > 0 && w.pb->value() >= cancelAt * w.pb->maximum()) {
            cancelledAt = clock.nsecsElapsed() / 1e6;
            click(w.cmdExit);
        }
    });
    clock.start();
    gap.start();
    tick20.start();
    click(w.cmdOK);
    tick20.stop();
    run.ms = clock.nsecsElapsed() / 1e6;
    if (cancelledAt >= 0)
        run.stoppedInMs = run.ms - cancelledAt;
    run.messages = ui.messages();
    run.ok = run.messages.value(1) == QLatin1String(cancelAt > 0 ? "Re-Numbering Cancelled. No voucher was renumbered."
                                                                  : "Re-Numbering Completed");
    if (!run.ok)
        std::fprintf(stderr, "the renumbering said: %s\n", qPrintable(run.messages.join(QStringLiteral(" / "))));
    return run;
}

// The numbers of every tenth bill, its line and its pass.
QString sample(Connection& cn)
{
    QStringList out;
    cn.forEachRow(QStringLiteral("SELECT s.Invno, i.Invno, r.BILLNO FROM Sale s JOIN iled i ON i.MastId = s.Id "
                                 "JOIN royal r ON r.rpno = s.Chlno WHERE s.Id % 10 = 0 ORDER BY s.Id"),
                  {}, [&](const QSqlQuery& q) {
                      out << q.value(0).toString() + q.value(1).toString() + q.value(2).toString();
                      return true;
                  });
    return out.join(QLatin1Char(','));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool measure(const QString& engine, Connection& cn, int n)
{
    std::vector<double> bareMs, runMs, ratios;
    double longestWait = 0;
    if (!cn.exec(QStringLiteral("CREATE TEMP TABLE bare_map (k BIGINT PRIMARY KEY, oldno TEXT, newno TEXT)"))
        || !cn.exec(QStringLiteral("CREATE INDEX bare_map_old ON bare_map (oldno)"))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(engine), qPrintable(cn.errorText()));
        return false;
    }
    // The window works on the login state's connections.
    const std::shared_ptr<Connection> shared(&cn, [](Connection*) {});
    ls().CnMain = ls().CnYear = shared;
    int start = 1;
    auto next = [&] {
        const int s = start;
        start = start == 1 ? 1000001 : 1;
        return s;
    };
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        if (!bare(cn, next())) {
            std::fprintf(stderr, "%s: the bare run failed: %s\n", qPrintable(engine), qPrintable(cn.errorText()));
            return false;
        }
        const double b = t.nsecsElapsed() / 1e6;
        const WindowRun r = renumberInWindow(cn, next());
        if (!r.ok)
            return false;
        bareMs.push_back(b);
        runMs.push_back(r.ms);
        ratios.push_back(r.ms / b);
        longestWait = std::max(longestWait, r.longestWaitMs);
    }
    // After the last run the bills' numbers, lines and passes agree.
    const auto agreeing = [&] {
        return cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Sale s JOIN royal r ON r.rpno = s.Chlno "
                                        "JOIN iled i ON i.MastId = s.Id WHERE s.dbc = 'SALE' "
                                        "AND r.BILLNO = s.Invno AND i.Invno = s.Invno"))
            .toInt();
    };
    // (With the statistics of the renumbered tables up to date: the server
    // otherwise plans the count over a year's rows as a nested loop.)
    cn.exec(QStringLiteral("ANALYZE"));
    const int agree = agreeing();
    // Cancel half-way: nothing changes.
    const QString before = sample(cn);
    const WindowRun cancelled = renumberInWindow(cn, next(), 0.5);
    const bool kept = cancelled.ok && sample(cn) == before && agreeing() == agree;
    ls().CnMain.reset();
    ls().CnYear.reset();
    auto range = [](const std::vector<double>& v) {
        return std::pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    const auto [bLo, bHi] = range(bareMs);
    const auto [rLo, rHi] = range(runMs);
    const auto [qLo, qHi] = range(ratios);
    std::printf("%-10s bills %8d (%d rounds)\n", qPrintable(engine), n, kRounds);
    std::printf("  bare SQL      median %9.1f ms  range %9.1f .. %9.1f\n", median(bareMs), bLo, bHi);
    std::printf("  window        median %9.1f ms  range %9.1f .. %9.1f\n", median(runMs), rLo, rHi);
    std::printf("  ratio         median %9.2f     range %9.2f .. %9.2f   (bills agreeing with their lines and passes: %d)\n",
                median(ratios), qLo, qHi, agree);
    std::printf("  longest wait of the window's event loop: %.0f ms\n", longestWait);
    std::printf("  Cancel at half-way: stopped %.0f ms later (longest wait %.0f ms); every number kept: %s\n",
                cancelled.stoppedInMs, cancelled.longestWaitMs, kept ? "yes" : "NO");
    std::fflush(stdout);
    return agree == n && kept;
}

} // namespace

int main(int argc, char** argv)
{
    bench::quietWindowNotes();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
