/*
 * Drives the program's own windows through their widgets and times the one click that matters in
 * each step, giving the total time and the longest wait of the event loop. waitCases() hands out
 * the named cases. A typical case opens its window, sets the period, keeps a Ui::ScriptedUi alive
 * to answer boxes and collect their messages, and passes the click to watched(). The line goes
 * into the caller's list, and its note is often completed afterwards from the grid, the messages
 * or the size of a written file. The cases share the login in ls(), the database connections and
 * the PDF output path, which a print step sets before its click and resets after it.
 */
#include "Cases.h"

#include "billing/windows/frmSales.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/Dates.h"
#include "invoicing/bills/frmBillPrintingSelect.h"
#include "invoicing/einvoice/frmEInvoice.h"
#include "masters/local/SyncLocalMasters.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridModel.h"
#include "platform/print/Printers.h"
#include "report_output/export/frmExport.h"
#include "reports/framework/ReportWindow.h"
#include "weight_slips/SlipPrintDialog.h"
#include "weight_slips/SlipProfile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace bench {

namespace {

using reports::ReportWindow;

// Finds a descendant by object name and by type T. A missing one gives null and a line on stderr
// naming both the window and the widget, so a renamed control can be told from a slow or empty
// window.
template <class T = QWidget> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        std::fprintf(stderr, "%s has no %s\n", qPrintable(w->objectName()), name);
    return c;
}

// The work of a click, watched: the line of the table.
WaitLine watched(const QString& work, const std::function<void()>& act, const QString& note = QString())
{
    // The watch spans act() alone. What a caller prepares before this call or adds to the note
    // after it stays out of both times, so untimed set-up belongs outside the lambda.
    LoopWatch watch;
    watch.start();
    act();
    watch.stop();
    // The fields are filled by position. The note is held by reference and read only here, after
    // act(), so a caller's string that act() changes is returned with its new text.
    return {work, watch.ms(), watch.longestWaitMs(), note};
}

// A dialog the scripted answers take instead of running it is shown first,
// as its opening shows it.
void showNow(QWidget* d)
{
    // show() leaves layout and painting to the event loop. Handling those events now keeps them
    // out of the click that is timed next.
    d->show();
    QApplication::processEvents();
}

// Creates the window by its registry name without a parent, so the returned pointer is its owner.
// It returns once the window is shown and no grid read is under way; a name that yields no window
// gives null.
std::unique_ptr<QWidget> openWindow(const QString& name)
{
    std::unique_ptr<QWidget> w(WindowRegistry::create(name, nullptr));
    if (!w) {
        std::fprintf(stderr, "no window %s\n", qPrintable(name));
        return w;
    }
    w->show();
    // One pass comes before the test below, so that a read started by the showing itself can
    // already be under way when readsUnderWay() is first asked.
    QApplication::processEvents();
    // The lists it reads while it answers, filled as the clerk waits to see them.
    while (GridFeed::readsUnderWay() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return w;
}

// The window must have line edits named txtFDate and txtTDate. setText() does not emit
// editingFinished, so work a window hangs on leaving a date box is not started by this; the click
// that follows has to read the boxes.
void setPeriod(QWidget* w, const QDate& from, const QDate& to)
{
    w->findChild<QLineEdit*>(QStringLiteral("txtFDate"))->setText(FormatDate(from));
    w->findChild<QLineEdit*>(QStringLiteral("txtTDate"))->setText(FormatDate(to));
}

// Selects the PDF entry in a dialog's printer list. False means that the list or the entry is not
// there, and the callers then give up before pressing Print, so no other printer is used.
bool choosePdf(QWidget* dialog)
{
    auto* printer = child<QComboBox>(dialog, "cmbPrinter");
    if (!printer)
        return false;
    // findText() matches the whole text by default and answers -1 when nothing fits.
    const int pdf = printer->findText(Printers::pdfName());
    if (pdf < 0)
        return false;
    printer->setCurrentIndex(pdf);
    return true;
}

// rows() includes the heading rows, so they are taken off: 101 rows with 1 fixed are noted as "100
// rows".
QString rowsNote(const Grid* g) { return QStringLiteral("%1 rows").arg(g->rows() - g->fixedRows()); }

// ---- a register over the year ----------------------------------------------

bool registerCase(const QString& window, const QDate& from, const QDate& to, const QString& label, QList<WaitLine>* out)
{
    // One window serves all five measurements: Detail, the two exports, Print and Preview. Detail
    // must come first, because the other steps work on the report it has loaded.
    std::unique_ptr<QWidget> w = openWindow(window);
    // qobject_cast of null is null, so the one test below covers both a window that did not open
    // and one that is no ReportWindow.
    auto* report = qobject_cast<ReportWindow*>(w.get());
    if (!report)
        return false;
    Ui::ScriptedUi ui;
    setPeriod(w.get(), from, to);
    out->append(watched(label + QStringLiteral(": Detail"), [&] { click(child(w.get(), "cmdDetail")); }));
    // The count is taken after the click, since the grid has its rows only then.
    out->last().note = rowsNote(report->grid());
    if (!ui.messages().isEmpty())
        std::fprintf(stderr, "Detail said: %s\n", qPrintable(ui.messages().join(QStringLiteral(" / "))));

    // Opening the finished workbook is replaced by a function that just reports success, so no
    // spreadsheet program starts during the run. It is set once, ahead of both export passes.
    frmExport::openWorkbook() = [](const QString&) { return true; };
    for (const QString& type : {QStringLiteral("xls"), QStringLiteral("csv")}) {
        // Removed before each pass, so that the size noted below cannot be that of a file from an
        // earlier pass. QFileInfo gives size 0 for a file that does not exist.
        QFile::remove(AppEnv::path(window + QStringLiteral(".xlsx")));
        WaitLine line;
        // The handler runs inside the click on the report's own cmdExport further down and stands
        // in for the dialog's exec(). Only the inner click on the dialog's button is timed, not
        // the dialog's opening. The line is declared outside because the handler fills it by
        // reference.
        ui.onModal([&](QWidget* d) {
            showNow(d);
            auto* fileType = child<QComboBox>(d, "cmbFileType");
            fileType->setCurrentText(type);
            line = watched(label + QStringLiteral(": Export (") + type + QLatin1Char(')'),
                           [&] { click(child(d, "cmdExport")); });
            // The dialog's own result goes back to the report, which then continues as it would
            // after a real exec().
            return qobject_cast<QDialog*>(d)->result();
        });
        click(child(w.get(), "cmdExport"));
        // The handler has filled the line by now; the size is added only after the report's click
        // has returned.
        line.note = QStringLiteral("%1 bytes").arg(QFileInfo(AppEnv::path(window + QStringLiteral(".xlsx"))).size());
        out->append(line);
    }

    const QString pdf = AppEnv::path(QStringLiteral("bench-register.pdf"));
    // The first pass prints and the second previews. Each sets the output path before the dialog
    // opens and resets it after the line is taken, so the path does not stay set for a later case.
    for (const bool preview : {false, true}) {
        QFile::remove(pdf);
        Printers::setPdfOutputFile(pdf);
        WaitLine line;
        ui.onModal([&](QWidget* d) {
            showNow(d);
            // Rejecting here keeps the pass from printing on whatever printer was selected. The
            // int() gives this return the same type as result() below, which a lambda with a
            // deduced return type requires.
            if (!choosePdf(d))
                return int(QDialog::Rejected);
            click(child(d, "optLandscape"));
            if (preview) {
                // The preview window opens during the click on cmdPreview, so its handler has to
                // be registered before that click. It keeps the title and closes the window at
                // once.
                ui.onModal([&](QWidget* p) {
                    line.note = p->windowTitle();
                    return 0;
                });
                // line.note is still empty at this point, but watched() takes it by reference and
                // reads it after the click. The title stored by the handler in the meantime is
                // therefore the one returned; a copy passed here would lose it.
                line = watched(
                    label + QStringLiteral(": Preview"), [&] { click(child(d, "cmdPreview")); }, line.note);
                // The print dialog is left through its Cancel after a preview, outside the watch,
                // and its result is then read below.
                click(child(d, "cmdCancel"));
            } else {
                line = watched(label + QStringLiteral(": Print (PDF)"), [&] { click(child(d, "cmdPrint")); });
            }
            return qobject_cast<QDialog*>(d)->result();
        });
        click(child(w.get(), "cmdPrint"));
        // The preview's note already holds the window title and must not be overwritten; only the
        // printing pass reports the file's size.
        if (!preview)
            line.note = QStringLiteral("%1 bytes").arg(QFileInfo(pdf).size());
        out->append(line);
        Printers::setPdfOutputFile(QString());
    }
    QFile::remove(pdf);
    return true;
}

// ---- a report's Detail over the year ---------------------------------------

// The Detail of a report window over the financial year, typed as a clerk
// types it (the window's first quarry chosen where it has a quarry box).
bool yearDetail(const QString& window, const QString& label, QList<WaitLine>* out)
{
    std::unique_ptr<QWidget> w = openWindow(window);
    auto* report = qobject_cast<ReportWindow*>(w.get());
    if (!report)
        return false;
    Ui::ScriptedUi ui;
    // Both ends come from the login, so the case follows whichever financial year is logged in.
    setPeriod(w.get(), ls().FinYearFrom, ls().FinYearTo);
    out->append(watched(label + QStringLiteral(" (year): Detail"), [&] { click(child(w.get(), "cmdDetail")); }));
    // The row count replaces the empty note, and messages are appended to it, giving for example
    // "1200 rows; said: ...". At most 200 characters of the messages are kept, so that a long one
    // does not swamp the table.
    out->last().note = rowsNote(report->grid());
    if (!ui.messages().isEmpty())
        out->last().note += QStringLiteral("; said: ") + ui.messages().join(QStringLiteral(" / ")).left(200);
    return true;
}

// ---- Sales Bill Entry's Update ---------------------------------------------

bool salesUpdate(QList<WaitLine>* out)
{
    // Opened with the rights of the menu's entry (every right of user 1).
    frmSales* sales = new frmSales;
    // The rights are set before show(), so they are in place for anything the window does as it
    // opens. The window is created directly because these members need the frmSales type, which
    // openWindow() does not return.
    sales->CanAdd = sales->CanEdit = sales->CanDelete = true;
    // From here w owns the window; the bare pointer is not used again.
    std::unique_ptr<QWidget> w(sales);
    w->show();
    QApplication::processEvents();
    // Counted before the click and outside the watch, so the note gives the number of bills the
    // Update started with and the query adds nothing to its time.
    const int bills =
        CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM Sale WHERE YearId = ?"), {ls().YearCode}).toInt();
    Ui::ScriptedUi ui;
    // The answer has to be ready before the click, as a question asked by the Update comes up
    // while the click is still being handled.
    ui.answer(Ui::Answer::Yes);
    out->append(watched(
        QStringLiteral("Sales Bill Entry: &Update"), [&] { click(child(w.get(), "cmdUpdate")); },
        QStringLiteral("%1 bills").arg(bills)));
    out->last().note += QStringLiteral("; said: ") + ui.messages().join(QStringLiteral(" / ")).left(200);
    return true;
}

// ---- the offline weighings' import -----------------------------------------

bool fillOffline(int n)
{
    Connection& local = CnLocal();
    // Emptying the table and filling it again share one transaction, which is committed only after
    // the last row has gone in.
    TransactionGuard tr(local);
    // The && skips the DELETE when the transaction did not begin.
    bool ok = tr.ok() && local.exec(QStringLiteral("DELETE FROM RoyaltyPass"));
    // The nine placeholders must stay in the order of the list given to run() below. The fixed
    // figures agree with one another: gross 30000 less tare 10000 is net 20000, entered as 20
    // tons, and 20 at a rate of 300 makes the amount 6000.
    QSqlQuery q = local.prepare(
        QStringLiteral(
            "INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, VmCid, Placemid, PartyMid, PartyName, "
            "PlantMid, Imid, ItemName, PassNo, challantype, GrossWeight, TareWeight, NetWeight, NetWeightTon, "
            "PassTon, DifferenceTon, gwdate, Gwtime, twDate, twtime, InvoiceNo, RatePerTon, Amount, YearId, "
            "dbc, IO, CompanyCode) VALUES (?, ?, ?, ?, 1, 1, ?, 'PARTY', 1, 1, '40 MM', ?, 'Online', 30000, "
            "10000, 20000, 20, 20, 0, ?, '10:05', ?, '09:40', '-', 300, 6000, '', 'RCHL', 'O', ?)"),
        &ok);
    const QDate first = ls().FinYearFrom;
    for (int i = 1; ok && i <= n; ++i) {
        // The remainders spread the rows over 300 days from the year's start, 500 vehicle numbers
        // and parties 1 to 200. Row 10000 falls on day first + 100, with vehicle "GJ09 X 0", party
        // 1 and srno "010000". The same rows come out for the same n and year.
        const QDate d = first.addDays(i % 300);
        ok = local.run(q, {i, QString::number(i).rightJustified(6, QLatin1Char('0')), d,
                           QStringLiteral("GJ09 X %1").arg(i % 500), 1 + i % 200, QString::number(i), d, d,
                           ls().CompanyCode});
    }
    // The || leaves the commit out when a step before it has failed, so a partly filled table is
    // not committed.
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the offline weighings: %s\n", qPrintable(local.errorText()));
        return false;
    }
    return true;
}

// Measures the import of n generated weighings. The local table's earlier rows are replaced by
// them, so this case must run against a local database whose weighings may be lost.
bool offlineImport(int n, QList<WaitLine>* out)
{
    // The filling comes before the window is opened and outside the watch, so the window finds the
    // rows ready and the inserts are not counted as import time.
    if (!fillOffline(n))
        return false;
    std::unique_ptr<QWidget> w = openWindow(QStringLiteral("frmImportQuarryDataFromWeight"));
    if (!w)
        return false;
    Ui::ScriptedUi ui;
    out->append(watched(
        QStringLiteral("Import of offline weighings: Detail"), [&] { click(child(w.get(), "cmdDetail")); },
        QStringLiteral("%1 weighings").arg(n)));
    out->last().note += QStringLiteral("; said: ") + ui.messages().join(QStringLiteral(" / "));
    return true;
}

// ---- the copy of the masters at the login ----------------------------------

bool localMasters(QList<WaitLine>* out)
{
    // The window lives on the stack and is the parent of the layout, the bar and the label, so it
    // deletes them when the function ends.
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* pb = new QProgressBar(&w);
    auto* label = new QLabel(&w);
    layout->addWidget(label);
    layout->addWidget(pb);
    w.show();
    // The window is drawn before the watch starts, so the time is that of the copy and not of the
    // first painting.
    QApplication::processEvents();
    QString error;
    bool ok = false;
    // ok and error are written by the lambda through references. The line is added even when the
    // copy fails, and only then does the case answer false.
    out->append(watched(QStringLiteral("Local copy of the masters (login)"),
                        [&] { ok = SyncLocalMasters(pb, label, &error); }));
    if (!ok)
        std::fprintf(stderr, "the local copy failed: %s\n", qPrintable(error));
    return ok;
}

// ---- the J-Form register's workbook and the return sheets ------------------

bool jForm(QList<WaitLine>* out)
{
    // The last day of the month is found by adding the month first and then taking a day off: 1
    // April becomes 1 May, then 30 April. This gives the right end for months of any length.
    const QDate from = ls().FinYearFrom, to = from.addMonths(1).addDays(-1);
    std::unique_ptr<QWidget> w = openWindow(QStringLiteral("rptOutwardChallan"));
    auto* report = qobject_cast<ReportWindow*>(w.get());
    if (!report)
        return false;
    Ui::ScriptedUi ui;
    setPeriod(w.get(), from, to);
    out->append(
        watched(QStringLiteral("J-Form register (month): Detail"), [&] { click(child(w.get(), "cmdDetail")); }));
    out->last().note = rowsNote(report->grid());
    ui.answer(Ui::Answer::Yes); // an earlier workbook replaced
    out->append(
        watched(QStringLiteral("J-Form register (month): Export"), [&] { click(child(w.get(), "cmdExport")); }));
    // ui is not cleared between the two clicks, so a message shown by Detail stands in this note
    // ahead of those of the Export.
    out->last().note = ui.messages().join(QStringLiteral(" / "));
    return true;
}

// Shared by the month and the year case, which differ only in period and label. There is no Detail
// step: the sheet is exported straight from the entries made here.
bool returnSheet(const QDate& from, const QDate& to, const QString& label, QList<WaitLine>* out)
{
    std::unique_ptr<QWidget> w = openWindow(QStringLiteral("frmExportSheet"));
    if (!w)
        return false;
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::Yes);
    setPeriod(w.get(), from, to);
    // An empty or absent quarry box does not end the case; the window then keeps its own
    // selection.
    auto* quarry = child<QComboBox>(w.get(), "cmbMcode");
    if (quarry && quarry->count() > 0)
        quarry->setCurrentIndex(0);
    // A box that is not found leaves its line on stderr and is passed over, and the export is
    // still tried.
    for (const char* box : {"txtBookNoF", "txtBookNoT", "txtRoyalTi"})
        if (auto* e = child<QLineEdit>(w.get(), box))
            e->setText(QStringLiteral("1"));
    out->append(watched(label, [&] { click(child(w.get(), "cmdExport")); }));
    out->last().note = ui.messages().join(QStringLiteral(" / "));
    return true;
}

// ---- the e-invoice exports -------------------------------------------------

bool eInvoice(QList<WaitLine>* out)
{
    const QDate from = ls().FinYearFrom, to = from.addMonths(1).addDays(-1);
    std::unique_ptr<QWidget> w = openWindow(QStringLiteral("frmEInvoice"));
    if (!w)
        return false;
    Ui::ScriptedUi ui;
    setPeriod(w.get(), from, to);
    child<QRadioButton>(w.get(), "optAll")->setChecked(true);
    out->append(watched(QStringLiteral("E-invoice (month): Detail"), [&] { click(child(w.get(), "cmdDetail")); }));
    Grid* g = child<Grid>(w.get(), "grdReport");
    // Ticking starts below the heading rows, in column 0, and takes place between two watches, so
    // it counts neither as Detail nor as Make Json.
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        g->gridModel()->setCheckState(r, 0, Qt::Checked);
    out->last().note = rowsNote(g) + QStringLiteral(", all ticked");
    // Messages left by Detail are dropped, so that value(0) below is the first one given by Make
    // Json.
    ui.clear();
    for (int i = 0; i < 4; ++i)
        ui.answer(Ui::Answer::Yes);
    out->append(watched(QStringLiteral("E-invoice (month): Make Json"), [&] { click(child(w.get(), "cmdMakeJson")); }));
    // value() gives an empty string when no message was shown, where at() would need the index to
    // exist.
    out->last().note = ui.messages().value(0).left(80);
    ui.clear();
    out->append(watched(QStringLiteral("E-invoice (month): Export"), [&] { click(child(w.get(), "cmdExport")); }));
    // The last message is taken here. With none, the index is -1, for which value() also gives an
    // empty string.
    out->last().note = ui.messages().value(ui.messages().size() - 1).left(80);
    return true;
}

// ---- slips and bills printed in a run --------------------------------------

bool slipRun(QList<WaitLine>* out)
{
    // The busiest day's challans.
    QSqlQuery q =
        CnYear().query(QStringLiteral("SELECT Date, COUNT(*) FROM RoyaltyPass WHERE dbc = 'RCHL' AND YearId = ? "
                                      "GROUP BY Date ORDER BY COUNT(*) DESC")
                           + CnYear().dialect().limit(1),
                       {ls().YearCode});
    // No row means that the year has no such challans, so there is no day to print and the case
    // fails.
    if (!q.next())
        return false;
    // The query sorts the days by falling count and keeps one row, so this is the date with the
    // most challans.
    const QDate day = DateFromDb(q.value(0));
    SlipPrintRequest r;
    r.PrintingName = r.BillType = QStringLiteral("Royal");
    r.FileName = QStringLiteral("RoyaltyPass");
    r.xDbc = QStringLiteral("RCHL");
    // Both ends are the same date, which limits the request to that one day. Designated
    // initialisers have to follow the order in which the fields are declared.
    r.strFltr = {.dbc = QStringLiteral("RCHL"), .yearId = ls().YearCode, .from = day, .to = day};
    std::unique_ptr<QWidget> w = openWindow(QStringLiteral("frmWtPrint"));
    auto* d = dynamic_cast<slips::SlipPrintDialog*>(w.get());
    if (!d)
        return false;
    d->setSlipPrint(r);
    // Events that follow from the new request are handled before the two bill lists are used.
    QApplication::processEvents();
    d->cmbFromBill->setCurrentIndex(0);
    d->cmbToBill->setCurrentIndex(d->cmbToBill->count() - 1);
    // Read after both ends are set to the first and last entries, so the note counts the slips of
    // the whole selection.
    const int slips = int(d->range().size());
    if (!choosePdf(d))
        return false;
    Ui::ScriptedUi ui;
    const QString pdf = AppEnv::path(QStringLiteral("bench-slips.pdf"));
    Printers::setPdfOutputFile(pdf);
    out->append(watched(
        QStringLiteral("Challan slips of a day: Print (PDF)"), [&] { click(d->cmdPrint); },
        QStringLiteral("%1 slips").arg(slips)));
    Printers::setPdfOutputFile(QString());
    // The size has to be read here, before the file is removed below.
    out->last().note +=
        QStringLiteral(", %1 bytes; ").arg(QFileInfo(pdf).size()) + ui.messages().join(QStringLiteral(" / ")).left(100);
    QFile::remove(pdf);
    return true;
}

// Prints a run of at most 25 bills from the given period. The window is built directly on the
// stack, since the case needs its typed members cmdRef, grdBill and cmdPrint.
bool billRun(const QDate& from, const QDate& to, const QString& label, QList<WaitLine>* out)
{
    invoices::frmBillPrintingSelect w;
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
    r.BillType = QStringLiteral("SALES");
    r.BillDate = from;
    w.setSlipPrint(r);
    w.show();
    QApplication::processEvents();
    setPeriod(&w, from, to);
    // This click fills the bill list for the period just set. It is outside the watch, and the
    // ticking below depends on its rows.
    click(w.cmdRef);
    // A run takes 25 bills at most.
    for (int row = w.grdBill->fixedRows(); row < w.grdBill->rows() && row < w.grdBill->fixedRows() + 25; ++row)
        w.grdBill->gridModel()->setCheckState(row, 0, Qt::Checked);
    // This counts the bills listed, not those ticked: with 140 in the list, the note says "140
    // rows" although 25 are printed.
    const QString note = rowsNote(w.grdBill);
    if (!choosePdf(&w))
        return false;
    Ui::ScriptedUi ui;
    const QString pdf = AppEnv::path(QStringLiteral("bench-bills.pdf"));
    Printers::setPdfOutputFile(pdf);
    out->append(watched(
        label, [&] { click(w.cmdPrint); }, note));
    Printers::setPdfOutputFile(QString());
    out->last().note +=
        QStringLiteral(", %1 bytes; ").arg(QFileInfo(pdf).size()) + ui.messages().join(QStringLiteral(" / ")).left(100);
    QFile::remove(pdf);
    return true;
}

} // namespace

// Only builds the list; nothing is opened or timed until a case's run is called. It needs a
// completed login, because the first day and the year's dates are taken from ls() here.
QList<WaitCase> waitCases()
{
    const LoginState& s = ls();
    const QDate first = s.FinYearFrom;
    return {
        {QStringLiteral("register-month"),
         [first](QList<WaitLine>* out) {
             return registerCase(QStringLiteral("rptChlnRegDetail"), first, first.addMonths(1).addDays(-1),
                                 QStringLiteral("Challan register (month)"), out);
         }},
        {QStringLiteral("register-year"),
         [s](QList<WaitLine>* out) {
             // Although s is a reference, capturing it by value copies the whole LoginState, so
             // the case stays valid after waitCases() has returned.
             return registerCase(QStringLiteral("rptChlnRegDetail"), s.FinYearFrom, s.FinYearTo,
                                 QStringLiteral("Challan register (year)"), out);
         }},
        {QStringLiteral("detail-year"),
         [](QList<WaitLine>* out) {
             // The && stops at the first report that cannot be opened; lines already added by
             // those before it remain in the table.
             return yearDetail(QStringLiteral("rptMinesStockStatement"), QStringLiteral("Mines Stock Statement"), out)
                    && yearDetail(QStringLiteral("rptChlnRegDetail"), QStringLiteral("Challan register"), out)
                    && yearDetail(QStringLiteral("rptSalesItemHori"), QStringLiteral("Horizontal sales summary"), out);
         }},
        {QStringLiteral("local-masters"), localMasters},
        {QStringLiteral("offline-import"), [](QList<WaitLine>* out) { return offlineImport(10000, out); }},
        {QStringLiteral("jform"), jForm},
        {QStringLiteral("return-sheet"),
         [first](QList<WaitLine>* out) {
             return returnSheet(first, first.addMonths(1).addDays(-1), QStringLiteral("Return sheets (month): Export"),
                                out);
         }},
        {QStringLiteral("return-sheet-year"),
         [s](QList<WaitLine>* out) {
             return returnSheet(s.FinYearFrom, s.FinYearTo, QStringLiteral("Return sheets (year): Export"), out);
         }},
        {QStringLiteral("einvoice"), eInvoice},
        {QStringLiteral("slips"), slipRun},
        {QStringLiteral("bills"),
         [first](QList<WaitLine>* out) {
             return billRun(first, first.addMonths(1).addDays(-1),
                            QStringLiteral("25 bills (a run's most): Print (PDF)"), out);
         }},
        {QStringLiteral("sales-update"), salesUpdate},
        {QStringLiteral("silent-server"), silentServerSave},
        {QStringLiteral("silent-close"), silentServerClose},
        {QStringLiteral("exit-question"), exitQuestion},
        {QStringLiteral("record-list"), recordList},
        {QStringLiteral("billing-parties"), billingParties},
        {QStringLiteral("party-lists"), partyLists},
    };
}

} // namespace bench
