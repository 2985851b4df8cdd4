// Measures the renumbering of a year's book of cash bills against the bare
// SQL of the same work. The book: N cash bills (Sale, document code SALE)
// over a year, each with an item line (iled), two ledger lines (gl_led) and
// its royalty pass (royal.BILLNO), beside a tenth as many passes no bill
// covers. The renumbering is the program's "Voucher Re-numbring" window,
// driven as a clerk drives it (the start number typed into the book's row,
// its Select cell ticked, Done pressed and the question answered Yes), for
// book SALE with its ledger and stock lines; the bare SQL gives the same new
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
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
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
    // The book as the window lists it.
    ok =
        ok && bills.flush() && lines.flush() && ledger.flush() && passes.flush()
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

// A key pressed on the widget that has the focus, as the keyboard sends it.
void press(int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* to = QApplication::focusWidget();
    if (!to)
        return;
    QKeyEvent down(QEvent::KeyPress, key, mods, text), up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(to, &down);
    QApplication::sendEvent(to, &up);
}

// The window opened as the menu opens it; the book's start number typed into
// its row and its Select cell ticked; then Done, timed to the end of the
// renumbering, its question answered Yes. The time in ms, below 0 when the
// window did not renumber.
double renumberThroughWindow(int start)
{
    Ui::ScriptedUi ui;
    frmReNumVoucher w;
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    Grid* g = w.grdReport;
    int row = -1;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (g->textMatrix(r, frmReNumVoucher::ColBook) == QLatin1String("SALE"))
            row = r;
    if (row < 0 || !g->editCell(row, frmReNumVoucher::ColStart))
        return -1;
    press(Qt::Key_A, QString(), Qt::ControlModifier);
    for (const QChar c : QString::number(start))
        press(Qt::Key_0 + c.digitValue(), QString(c));
    g->finishEditing();
    g->setCurrentCell(row, frmReNumVoucher::ColSelect);
    g->setFocus();
    press(Qt::Key_Space, QStringLiteral(" "));
    if (g->textMatrix(row, frmReNumVoucher::ColStart) != QString::number(start)
        || g->gridModel()->checkState(row, frmReNumVoucher::ColSelect) != Qt::Checked) {
        std::fprintf(stderr, "the window did not take the start number or the tick\n");
        return -1;
    }
    ui.answer(Ui::Answer::Yes);
    QElapsedTimer t;
    t.start();
    w.cmdOK->click();
    const double ms = t.nsecsElapsed() / 1e6;
    if (!ui.messages().contains(QStringLiteral("Re-Numbering Completed"))) {
        std::fprintf(stderr, "renumbering failed: %s\n", qPrintable(ui.messages().join(QStringLiteral(" / "))));
        return -1;
    }
    return ms;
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
    // The window works on the login's year connection: this one.
    ls().CnYear = std::shared_ptr<Connection>(std::shared_ptr<Connection>(), &cn);
    int start = 1;
    const auto next = [&] {
        const int was = start;
        start = start == 1 ? 1000001 : 1;
        return was;
    };
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        const double b = bare(cn, next()) ? t.nsecsElapsed() / 1e6 : -1.0;
        const double r = renumberThroughWindow(next());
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
    std::printf("  the window    median %9.1f ms  range %9.1f .. %9.1f\n", median(runMs), rLo, rHi);
    std::printf("  ratio         median %9.2f     range %9.2f .. %9.2f   (bills agreeing with their lines and passes: %d)\n",
                median(ratios), qLo, qHi, agree);
    std::fflush(stdout);
    resetLoginState();
    return agree == n;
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
