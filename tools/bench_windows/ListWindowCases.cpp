// The long lists of the office's windows over the generated year, each
// beside the bare reading of its own query (stepped through, every field
// read), best of three:
//   - the slip dialogs whose filter spans the year: the inward window's
//     continuous slips over the year's inward passes (in the older pass
//     table they read), and the offline dialog over every local challan
//     (the year's challans in the local file; see prepareYear); the note gives the
//     same numbers put into two plain combo boxes, one item each, as the
//     lists were filled before;
//   - the bill selection list and the e-invoice list over the year's bills.
// The memory column holds the process's peak over what it held before the
// work (the best run's); the raw column the bytes of the fields read; the
// wait column the longest the window's thread did not answer meanwhile.
#include "WindowBench.h"

#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "invoicing/bills/frmBillPrintingSelect.h"
#include "invoicing/einvoice/frmEInvoice.h"
#include "platform/Connection.h"
#include "platform/NumberList.h"
#include "platform/grid/Grid.h"
#include "weight_slips/SlipPrintDialog.h"
#include "weight_slips/SlipProfile.h"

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

using LineOut = QList<WindowResult>;

// The work timed best of three (to where the work reports through `held`
// that its window stands filled), with the process's peak memory over what
// it held before the work, the highest of the runs (a later run may find
// what an earlier one freed but kept), and the longest the window's thread
// did not turn to its events until then, the worst of the runs.
struct Timed {
    double ms = 1e300;
    double heldMb = 0;
    double longestWait = 0;
};

using Held = std::function<void()>;

Timed bestOf3(const std::function<bool(const Held& held)>& work, bool* ok)
{
    Timed r;
    for (int i = 0; i < 3 && *ok; ++i) {
        const PeakMemory peak;
        const LongestWait wait;
        QElapsedTimer t;
        t.start();
        bool timing = true;
        const auto timed = [&] {
            r.ms = std::min(r.ms, msSince(t));
            r.longestWait = std::max(r.longestWait, wait.ms());
            timing = false;
        };
        *ok = work([&] {
            if (timing)
                timed();
        });
        if (timing)
            timed();
        r.heldMb = std::max(r.heldMb, peak.grownMb());
    }
    return r;
}

// The query stepped through, every field read.
bool bare(Connection& cn, const QString& sql, const QVariantList& values, qint64* rows = nullptr,
          qint64* rawBytes = nullptr)
{
    qint64 n = 0, bytes = 0;
    int fields = -1;
    const bool ok = cn.forEachRow(sql, values, [&](const QSqlQuery& q) {
        if (fields < 0)
            fields = q.record().count();
        for (int f = 0; f < fields; ++f) {
            const QVariant v = q.value(f);
            if (rawBytes)
                bytes += bench::rawBytes(v);
        }
        ++n;
        return true;
    });
    if (rows)
        *rows = n;
    if (rawBytes)
        *rawBytes = bytes;
    return ok;
}

// A slip dialog opened on the request and shown, as an opener shows it.
bool openSlipDialog(const slips::SlipProfile& profile, const SlipPrintRequest& r, int* listed, const Held& held)
{
    slips::SlipPrintDialog d(profile);
    d.setSlipPrint(r);
    d.show();
    QCoreApplication::processEvents();
    waitForLists(); // the numbers are read while the dialog answers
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

bool slipCase(const char* name, Connection& cn, const slips::SlipProfile& profile, const SlipPrintRequest& r,
              const QString& table, const QString& numberColumn, LineOut* out)
{
    const SqlCond c = r.strFltr.condition();
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY Date DESC, Id DESC").arg(numberColumn, table, c.where());
    bool ok = true;
    qint64 rows = 0;
    qint64 rawBytes = 0;
    const double bareMs = bestOf3([&](const Held&) { return bare(cn, sql, c.values, &rows); }, &ok).ms;
    ok = ok && bare(cn, sql, c.values, &rows, &rawBytes); // counted untimed
    int listed = 0;
    const Timed dialog = bestOf3([&](const Held& held) { return openSlipDialog(profile, r, &listed, held); }, &ok);
    const Timed before = bestOf3([&](const Held& held) { return plainBoxes(cn, sql, c.values, held); }, &ok);
    if (!ok) {
        std::fprintf(stderr, "%s failed: %s\n", name, qPrintable(cn.errorText()));
        return false;
    }
    WindowResult line;
    line.window = QLatin1String(name);
    line.openMs = line.yearMs = dialog.ms;
    line.waitMs = dialog.longestWait;
    line.yearBareMs = bareMs;
    line.yearPeakMb = dialog.heldMb;
    line.rawMb = double(rawBytes) / (1024.0 * 1024.0);
    line.note = QStringLiteral("%1 numbers; as plain boxes %2 ms, %3 MB")
                    .arg(listed)
                    .arg(before.ms, 0, 'f', 1)
                    .arg(before.heldMb, 0, 'f', 1);
    out->append(line);
    return true;
}

bool slipLists(LineOut* out)
{
    const LoginState& s = ls();
    Connection& cn = CnYear();
    SlipPrintRequest r;
    r.PrintingName = r.BillType = QStringLiteral("Royal3");
    r.FileName = QStringLiteral("RoyltyPass");
    r.xDbc = QStringLiteral("ROYL");
    r.strFltr = {.dbc = QStringLiteral("ROYL"), .yearId = s.YearCode, .from = s.FinYearFrom2, .to = s.FinYearTo2};
    if (!slipCase("frmWtPrintCounti (inward year)", cn, slips::frmWtPrintCountiProfile(), r, QStringLiteral("royal"),
                  QStringLiteral("invno"), out))
        return false;
    SlipPrintRequest l;
    l.PrintingName = QStringLiteral("frmWtPrint");
    l.BillType = QStringLiteral("Royal");
    l.FileName = QStringLiteral("RoyaltyPass");
    l.xDbc = QStringLiteral("RCHL");
    l.strFltr = {.dbc = QStringLiteral("RCHL"), .yearId = s.YearCode};
    return slipCase("frmWtPrintLocal (local challans)", CnLocal(), slips::frmWtPrintLocalProfile(), l,
                    QStringLiteral("RoyaltyPass"), QStringLiteral("srno"), out);
}

// A bill list's line: its opening (filled with the stored or the year's
// period) and its fill over the year beside the bare reading.
struct ListFill {
    double openMs = 0;
    Timed fill;
};

void billLine(const char* name, const ListFill& f, double bareMs, qint64 rawBytes, LineOut* out)
{
    WindowResult line;
    line.window = QLatin1String(name);
    line.openMs = f.openMs;
    line.yearMs = f.fill.ms;
    line.waitMs = f.fill.longestWait;
    line.yearBareMs = bareMs;
    line.yearPeakMb = f.fill.heldMb;
    line.rawMb = double(rawBytes) / (1024.0 * 1024.0);
    out->append(line);
}

bool billLists(LineOut* out)
{
    const LoginState& s = ls();
    Connection& cn = CnYear();
    const QVariantList period{s.YearCode, DateToDb(s.FinYearFrom), DateToDb(s.FinYearTo)};
    bool ok = true;

    qint64 rows = 0, raw = 0;
    // The bare side timed, then read once more for the raw size.
    const auto bareOf = [&](const QString& sql) {
        const double ms = bestOf3([&](const Held&) { return bare(cn, sql, period, &rows); }, &ok).ms;
        ok = ok && bare(cn, sql, period, &rows, &raw);
        return ms;
    };
    const double selectBare =
        bareOf(QStringLiteral("SELECT s.Id, s.InvoiceNo, s.Date, p.Name, s.BillAmt, s.TotalTon, s.FromDate, "
                              "s.ToDate FROM Sale s LEFT JOIN PartyMaster p ON p.Id = s.Pmid WHERE s.YearId = ? "
                              "AND s.Date BETWEEN ? AND ? ORDER BY ")
               + cn.dialect().numberOrder(QStringLiteral("s.InvoiceNo"), true));
    {
        ListFill f;
        QElapsedTimer t;
        t.start();
        invoices::frmBillPrintingSelect w;
        SlipPrintRequest r;
        r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
        r.BillType = QStringLiteral("SALES");
        r.BillDate = s.FinYearFrom;
        w.setSlipPrint(r);
        w.show();
        QCoreApplication::processEvents();
        f.openMs = msSince(t);
        waitForLists(); // the stored period's bills, read as the window opens
        w.txtFDate->setText(FormatDate(s.FinYearFrom));
        w.txtTDate->setText(FormatDate(s.FinYearTo));
        f.fill = bestOf3([&](const Held& held) {
            w.cmdRef->click();
            QCoreApplication::processEvents();
            waitForLists(); // the clerk waits to see the list
            held();
            return w.grdBill->rows() - w.grdBill->fixedRows() == rows;
        }, &ok);
        if (ok)
            billLine("frmBillPrintingSelect (year)", f, selectBare, raw, out);
    }

    const double einvBare =
        bareOf(QStringLiteral("SELECT a.InvoiceNo, a.Date, a.Pmid, b.Name, b.Gsttinno, b.PhoneNo, b.PinCode, "
                              "b.StateName, b.City, b.Add1, b.Add2, a.TaxableAmt, a.CSTTaxAmt, a.VatTaxAmt, "
                              "a.addiVatTaxAmt, a.Tcs_A, a.RoundOffAmt, a.BillAmt FROM Sale a LEFT JOIN "
                              "PartyMaster b ON b.Id = a.Pmid WHERE a.YearId = ? AND a.Date BETWEEN ? AND ? AND "
                              "b.Gsttinno <> '' ORDER BY ")
               + cn.dialect().numberOrder(QStringLiteral("a.InvoiceNo")) + QStringLiteral(", a.Date"));
    {
        ListFill f;
        QElapsedTimer t;
        t.start();
        einvoice::frmEInvoice w;
        w.show();
        QCoreApplication::processEvents();
        f.openMs = msSince(t);
        w.txtFDate->setText(FormatDate(s.FinYearFrom));
        w.txtTDate->setText(FormatDate(s.FinYearTo));
        w.optAll->setChecked(true);
        f.fill = bestOf3([&](const Held& held) {
            w.cmdDetail->click();
            QCoreApplication::processEvents();
            waitForLists(); // the clerk waits to see the list
            held();
            return w.grdReport->rows() - w.grdReport->fixedRows() == rows;
        }, &ok);
        if (ok)
            billLine("frmEInvoice (year, every bill)", f, einvBare, raw, out);
    }
    if (!ok)
        std::fprintf(stderr, "a bill list failed: %s\n", qPrintable(cn.errorText()));
    return ok;
}

} // namespace

QList<WindowCase> listWindowCases(const WindowContext&)
{
    return {
        {QStringLiteral("slip dialogs over a year"),
         [](const WindowContext&, QList<WindowResult>* out) { return slipLists(out); }},
        {QStringLiteral("bill lists over a year"),
         [](const WindowContext&, QList<WindowResult>* out) { return billLists(out); }},
    };
}

} // namespace bench
