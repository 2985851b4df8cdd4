/*
 * Times how long slip and bill windows take to list a year's data, against the bare query for the
 * same rows. Each measurement goes through timed, which keeps the best of three runs and hands the
 * work a `held` callback that stops the clock; line prints the figures with the ratio of window to
 * bare. One `ok` flag runs through a case, so after a failure the later timings do no work.
 * measureSlipLists copies the local challans it needs itself, while measureBillLists reads
 * whatever bills are there, so fillYearBills belongs before it.
 */
#include "ListCases.h"

#include "BenchCommon.h"
#include "BenchLogin.h"
#include "Connection.h"
#include "LoginState.h"
#include "NumberList.h"
#include "SlipPrintDialog.h"
#include "SlipProfile.h"
#include "bills/frmBillPrintingSelect.h"
#include "einvoice/frmEInvoice.h"
#include "grid/Grid.h"
#include "routines/Dates.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace bench {

namespace {

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// The work timed best of three, with the memory it holds at its end (what
// the work reports through `held` while its window still stands).
struct Timed {
    // Larger than a real time, so the first run replaces it under std::min. It stays when no run
    // took place, so the figure means something only while ok is true.
    double ms = 1e300;
    double heldMb = 0;
};

using Held = std::function<void()>;

// Runs the work up to three times and stops at the first failure. The first call of `held` ends a
// run's time, so closing the window afterwards is not counted; work that does not call it is timed
// to its return. Runs of 12, 9 and 10 ms give 9, while the memory kept is the largest of the
// three. With *ok already false nothing runs.
Timed timed(const std::function<bool(const Held& held)>& work, bool* ok)
{
    Timed r;
    for (int i = 0; i < 3 && *ok; ++i) {
        const HeldMemory memory;
        QElapsedTimer t;
        t.start();
        bool timing = true;
        *ok = work([&] {
            if (!timing)
                return;
            // The time is taken before the memory is read, so that reading does not count as part
            // of the work.
            r.ms = std::min(r.ms, msSince(t));
            timing = false;
            r.heldMb = std::max(r.heldMb, memory.megabytes());
        });
        if (timing)
            r.ms = std::min(r.ms, msSince(t));
    }
    return r;
}

// The query stepped through, every field read.
bool bare(Connection& cn, const QString& sql, const QVariantList& values, qint64* rows = nullptr)
{
    qint64 n = 0;
    int fields = -1;
    const bool ok = cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
        // The field count is asked for once, on the first row, so the bare time is not burdened
        // with building a record per row.
        if (fields < 0)
            fields = q.record().count();
        for (int f = 0; f < fields; ++f)
            (void)q.value(f);
        ++n;
        return true;
    });
    if (rows)
        *rows = n;
    return ok;
}

void line(const QString& engine, const char* name, qint64 rows, double bareMs, const Timed& w, const char* extra = "")
{
    // The floor of 0.001 ms keeps the ratio from dividing by zero; a window of 12 ms over a bare 4
    // ms prints 3.00.
    std::printf("  %-10s %-34s %8lld rows  bare %8.1f ms  window %8.1f ms  ratio %5.2f  held %7.1f MB%s\n",
                qPrintable(engine), name, rows, bareMs, w.ms, w.ms / std::max(bareMs, 0.001), w.heldMb, extra);
    std::fflush(stdout);
}

// A slip dialog opened on the request and shown, as an opener shows it.
bool openSlipDialog(const slips::SlipProfile& profile, const SlipPrintRequest& r, int* listed, const Held& held)
{
    slips::SlipPrintDialog d(profile);
    d.setSlipPrint(r);
    d.show();
    QCoreApplication::processEvents();
    // Called while the dialog still stands, so its lists are in the memory measured. The checks
    // below and the dialog's destruction fall outside the time.
    held();
    *listed = d.cmbFromBill->count();
    return *listed > 0 && !d.cmbToBill->currentText().isEmpty();
}

// The same numbers as the lists were filled before: a string per number,
// an item per number in each of two boxes, each box sized from its items.
bool plainBoxes(Connection& cn, const QString& sql, const QVariantList& values, const Held& held)
{
    QStringList numbers;
    if (!cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
            numbers << q.value(0).toString();
            return true;
        }))
        return false;
    // The query gives the newest number first; the boxes list the oldest first, and the edit text
    // below is the last entry, the newest. On an empty list value() gives an empty string where
    // at() would be out of range.
    std::reverse(numbers.begin(), numbers.end());
    QWidget w;
    QComboBox from(&w), to(&w);
    for (QComboBox* c : {&from, &to}) {
        c->setEditable(true);
        c->addItems(numbers);
        c->setEditText(numbers.value(numbers.size() - 1));
    }
    w.show();
    QCoreApplication::processEvents();
    held();
    return from.sizeHint().width() > 0 && to.count() == numbers.size();
}

bool slipCase(const QString& engine, const char* name, Connection& cn, const slips::SlipProfile& profile,
              const SlipPrintRequest& r, const QString& table, const QString& numberColumn)
{
    const SqlCond c = r.strFltr.condition();
    // The table and column names go into the text itself, so they must come from the code; the
    // condition's values are bound. No space stands between table and condition, so where() has to
    // bring its own.
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY Date DESC, Id DESC").arg(numberColumn, table, c.where());
    bool ok = true;
    qint64 rows = 0;
    const double bareMs = timed([&](const Held&) { return bare(cn, sql, c.values, &rows); }, &ok).ms;
    int listed = 0;
    const Timed dialog = timed([&](const Held& held) { return openSlipDialog(profile, r, &listed, held); }, &ok);
    const Timed before = timed([&](const Held& held) { return plainBoxes(cn, sql, c.values, held); }, &ok);
    if (!ok) {
        std::fprintf(stderr, "%s: %s failed: %s\n", qPrintable(engine), name, qPrintable(cn.errorText()));
        return false;
    }
    // The numbers' own size: their characters, one byte each.
    const double rawMb = double(rows) * 6 / (1024.0 * 1024.0);
    char extra[160];
    std::snprintf(extra, sizeof extra, "  (numbers %.1f MB; as plain boxes %.1f ms, held %.1f MB)", rawMb, before.ms,
                  before.heldMb);
    // The row count printed is what the dialog listed, not what the query counted, so a difference
    // between the two is not caught here.
    line(engine, name, listed, bareMs, dialog, extra);
    return true;
}

} // namespace

bool fillYearBills(Connection& cn, const QString& yearCode, const QDate& from, const QDate& to, int bills)
{
    // A year that already holds enough bills is left alone, so a second run on the same database
    // does not add more.
    if (cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Sale WHERE YearId = ?"), {yearCode}).toInt() >= bills)
        return true;
    const int parties = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM PartyMaster WHERE isPlant = 0")).toInt();
    const int firstParty = cn.scalar(QStringLiteral("SELECT MIN(Id) FROM PartyMaster WHERE isPlant = 0")).toInt();
    const int firstId = cn.scalar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM Sale")).toInt() + 1;
    TransactionGuard tr(cn);
    bool ok = tr.ok();
    QSqlQuery bill = cn.prepare(
        QStringLiteral("INSERT INTO Sale (Id, YearId, InvoiceType, InvId, InvoiceNo, Date, Pmid, FromDate, ToDate, Tmid, "
                       "TotalTon, TotalAmt, TaxableAmt, VATTaxRate, AddiVATTaxRate, CSTTaxRate, VatTaxAmt, "
                       "addiVatTaxAmt, CSTTaxAmt, RoundOffAmt, BillAmt, IRN, Tcs_P, Tcs_A) VALUES (?, ?, 'Tax Invoice', "
                       "?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 2.5, 2.5, 0, ?, ?, 0, ?, ?, '', 0, 0)"),
        &ok);
    const int days = int(from.daysTo(to)) + 1;
    for (int i = 0; ok && i < bills; ++i) {
        // Spreads the bills evenly in date order over the period, both ends included: with 365
        // days and 1000 bills the last one falls on day offset 364. The product is 64-bit so that
        // a large count does not overflow it.
        const QDate date = from.addDays(qint64(i) * days / bills);
        // Whole numbers in thousandths of a ton and in paise keep the sums exact until they are
        // bound. For i = 1: 10.037 tons make 451665 paise, the 2.5 % tax rounds to 11292 and is
        // added twice, the total is 474249, and rounding to the rupee takes off 49, for a bill of
        // 4742.00.
        const qint64 tonsMilli = 10000 + (i * 37) % 30000; // 10.000 to 39.999 tons
        const qint64 taxablePaise = tonsMilli * 45;        // 450 a ton
        const qint64 taxPaise = (taxablePaise * 25 + 500) / 1000;
        const qint64 total = taxablePaise + 2 * taxPaise;
        const qint64 round = (total + 50) / 100 * 100 - total;
        // The number is padded to six digits, so ordering InvoiceNo as text follows the bill order
        // up to 999999. Party ids are taken as a run without gaps from the lowest one, and max()
        // guards the remainder when there are no parties.
        ok = cn.run(bill, {firstId + i, yearCode, i + 1, QStringLiteral("GT/%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                           DateToDb(date), firstParty + i % std::max(1, parties), DateToDb(date.addDays(-6)),
                           DateToDb(date), double(tonsMilli) / 1000, double(taxablePaise) / 100,
                           double(taxablePaise) / 100, double(taxPaise) / 100, double(taxPaise) / 100,
                           double(round) / 100, double(total + round) / 100});
    }
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the bills: %s\n", qPrintable(cn.errorText()));
        return false;
    }
    // Refreshes the planner's statistics once the new rows are committed, so the timed queries are
    // planned for the filled table.
    return cn.exec(QStringLiteral("ANALYZE"));
}

bool fillLocalChallans(Connection& server, Connection& local, const QString& yearCode)
{
    const int wanted = server.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE dbc = 'RCHL' AND YearId = ?"),
                                     {yearCode}).toInt();
    // The local count leaves the year out, because the copied rows carry the login's year code and
    // not necessarily the one asked for. When the server has no such challans, nothing is copied.
    if (local.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE dbc = 'RCHL'")).toInt() >= wanted)
        return true;
    TransactionGuard tr(local);
    // The whole local table is emptied first, other kinds of pass included, because the copy keeps
    // the server's Ids. Deleting and copying share one transaction.
    bool ok = tr.ok() && local.exec(QStringLiteral("DELETE FROM RoyaltyPass"));
    QSqlQuery insert = local.prepare(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, Date, PartyMid, dbc, YearId) "
                                                    "VALUES (?, ?, ?, ?, 'RCHL', ?)"),
                                     &ok);
    ok = ok && server.forEachRow(QStringLiteral("SELECT Id, srno, Date, PartyMid FROM RoyaltyPass WHERE dbc = 'RCHL' "
                                                "AND YearId = ?"),
                                 {yearCode}, [&](const QSqlQuery& q) {
                                     // The offline copy numbers in one series with the login's year code.
                                     return local.run(insert, {q.value(0), q.value(1), q.value(2), q.value(3), ls().YearCode});
                                 });
    // Reading the server or writing the local copy can each have failed, so the message carries
    // the error text of both connections.
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot copy the challans: %s %s\n", qPrintable(local.errorText()),
                     qPrintable(server.errorText()));
        return false;
    }
    return true;
}

bool measureSlipLists(const QString& engine, bool withLocal)
{
    const LoginState& s = ls();
    Connection& cn = CnYear();
    // The older pass table holds the year's inward passes as the continuous
    // slips read them.
    if (cn.scalar(QStringLiteral("SELECT COUNT(*) FROM royal WHERE dbc = 'ROYL'")).toInt() == 0 &&
        !cn.exec(QStringLiteral("INSERT INTO royal (Id, dbc, Date, invno, YearId, Pcode) SELECT Id, dbc, Date, srno, "
                                "YearId, PartyMid FROM RoyaltyPass WHERE dbc = 'ROYL'"))) {
        std::fprintf(stderr, "%s: cannot copy the inward passes: %s\n", qPrintable(engine), qPrintable(cn.errorText()));
        return false;
    }
    SlipPrintRequest r;
    r.PrintingName = r.BillType = QStringLiteral("Royal3");
    r.FileName = QStringLiteral("RoyltyPass");
    r.xDbc = QStringLiteral("ROYL");
    r.strFltr = {.dbc = QStringLiteral("ROYL"), .yearId = s.YearCode, .from = s.FinYearFrom2, .to = s.FinYearTo2};
    bool ok = slipCase(engine, "continuous slips (inward year)", cn, slips::frmWtPrintCountiProfile(), r,
                       QStringLiteral("royal"), QStringLiteral("invno"));
    if (!withLocal)
        return ok;
    if (!fillLocalChallans(cn, CnLocal(), s.YearCode))
        return false;
    SlipPrintRequest l;
    l.PrintingName = QStringLiteral("frmWtPrint");
    l.BillType = QStringLiteral("Royal");
    l.FileName = QStringLiteral("RoyaltyPass");
    l.xDbc = QStringLiteral("RCHL");
    // No dates are given: the year code is the one fillLocalChallans writes into the rows it
    // copies, so those rows all match.
    l.strFltr = {.dbc = QStringLiteral("RCHL"), .yearId = s.YearCode};
    // The call stands before `ok`, so the offline slips are measured even when the continuous ones
    // failed.
    return slipCase(QStringLiteral("local"), "offline slips (every local challan)", CnLocal(),
                    slips::frmWtPrintLocalProfile(), l, QStringLiteral("RoyaltyPass"), QStringLiteral("srno")) &&
           ok;
}

bool measureBillLists(const QString& engine, double* worst)
{
    const LoginState& s = ls();
    Connection& cn = CnYear();
    const QVariantList period{s.YearCode, DateToDb(s.FinYearFrom), DateToDb(s.FinYearTo)};
    bool ok = true;

    qint64 rows = 0;
    const double selectBare =
        timed([&](const Held&) {
            return bare(cn,
                        QStringLiteral("SELECT s.Id, s.InvoiceNo, s.Date, p.Name, s.BillAmt, s.TotalTon, s.FromDate, "
                                       "s.ToDate FROM Sale s LEFT JOIN PartyMaster p ON p.Id = s.Pmid WHERE s.YearId = ? "
                                       "AND s.Date BETWEEN ? AND ? ORDER BY s.InvoiceNo DESC"),
                        period, &rows);
        }, &ok).ms;
    {
        invoices::frmBillPrintingSelect w;
        SlipPrintRequest r;
        r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
        r.BillType = QStringLiteral("SALES");
        r.BillDate = s.FinYearFrom;
        w.setSlipPrint(r);
        w.txtFDate->setText(FormatDate(s.FinYearFrom));
        w.txtTDate->setText(FormatDate(s.FinYearTo));
        w.show();
        // The window is built and shown once, outside the time; each run is a refill by the
        // button, and the second and third work on a grid already filled. Its rows without the
        // fixed ones must equal the bare query's count, or the case fails.
        const Timed fill = timed([&](const Held& held) {
            w.cmdRef->click();
            QCoreApplication::processEvents();
            held();
            return w.grdBill->rows() - w.grdBill->fixedRows() == rows;
        }, &ok);
        if (ok) {
            // Only a case that succeeded may raise *worst. The larger value is kept, so the caller
            // sets it to a start value and can carry it over several engines.
            line(engine, "bill selection (year)", rows, selectBare, fill);
            *worst = std::max(*worst, fill.ms / selectBare);
        }
    }

    const double einvBare =
        timed([&](const Held&) {
            return bare(cn,
                        QStringLiteral("SELECT a.InvoiceNo, a.Date, a.Pmid, b.Name, b.Gsttinno, b.PhoneNo, b.PinCode, "
                                       "b.StateName, b.City, b.Add1, b.Add2, a.TaxableAmt, a.CSTTaxAmt, a.VatTaxAmt, "
                                       "a.addiVatTaxAmt, a.Tcs_A, a.RoundOffAmt, a.BillAmt FROM Sale a LEFT JOIN "
                                       "PartyMaster b ON b.Id = a.Pmid WHERE a.YearId = ? AND a.Date BETWEEN ? AND ? AND "
                                       "a.IRN = '' AND b.Gsttinno <> '' ORDER BY a.InvoiceNo, a.Date"),
                        period, &rows);
        }, &ok).ms;
    {
        einvoice::frmEInvoice w;
        w.txtFDate->setText(FormatDate(s.FinYearFrom));
        w.txtTDate->setText(FormatDate(s.FinYearTo));
        // The window must list the same bills as the bare query above, whose conditions on IRN and
        // Gsttinno go with this choice; otherwise the row counts differ and the case fails.
        w.optPending->setChecked(true);
        w.show();
        const Timed fill = timed([&](const Held& held) {
            w.FillBillList();
            QCoreApplication::processEvents();
            held();
            return w.grdReport->rows() - w.grdReport->fixedRows() == rows;
        }, &ok);
        if (ok) {
            line(engine, "e-invoice list (year, pending)", rows, einvBare, fill);
            *worst = std::max(*worst, fill.ms / einvBare);
        }
    }
    if (!ok)
        std::fprintf(stderr, "%s: a bill list failed: %s\n", qPrintable(engine), qPrintable(cn.errorText()));
    return ok;
}

} // namespace bench
