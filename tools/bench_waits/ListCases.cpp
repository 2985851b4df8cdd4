// The year's record list printed and exported, and the lists of parties a
// bill run offers, each driven in its window as the clerk drives it; beside
// them the same work as it was made before, on the window's thread.
#include "Cases.h"

#include "billing/sales/BillGeneration.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/RecordListSheet.h"
#include "core/entry/RecordList.h"
#include "core/routines/Dates.h"
#include "core/work/LongWork.h"
#include "masters/lists/frmView.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridSnapshot.h"
#include "weighbridge/challan/ChallanLookups.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <memory>

namespace bench {

namespace {

// Cases.cpp has a helper of the same name. Both sit in unnamed namespaces, so the two definitions
// do not clash at link time.
template <class T = QWidget> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        std::fprintf(stderr, "%s has no %s\n", qPrintable(w->objectName()), name);
    return c;
}

// The challan window's record list of the year, read whole.
std::unique_ptr<frmView> openChallanList()
{
    // Returns only when the list is neither being read nor sorted, so the row counts and the timed
    // steps that follow start from a finished list.
    auto w = std::make_unique<frmView>();
    RecordListRequest r;
    r.Qry = challan::challanList(CnYear().dialect(), challan::MasterJoin::server(), ls().YearCode);
    // The request holds a pointer to the year's connection, not a connection of its own.
    r.Cn = &CnYear();
    r.ReturnField = QStringLiteral("ID");
    w->setRecordList(r);
    w->show();
    // Both states are tested again after each batch of events, since a sort may follow the read.
    // WaitForMoreEvents sleeps between events instead of spinning.
    while (w->reading() || w->sorting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return w;
}

// Heading rows are left out of the count: 5001 rows with 1 fixed give "5000 rows".
QString rowsOf(const Grid* g) { return QStringLiteral("%1 rows").arg(g->rows() - g->fixedRows()); }

// Sizes are in units of 1048576 bytes with one decimal, so 3670016 bytes become "3.5 MB". An
// absent file is named as such, which tells an export that left nothing from one that left a small
// file.
QString sizeOf(const QString& path)
{
    return QFileInfo::exists(path) ? QStringLiteral("%1 MB").arg(QFileInfo(path).size() / 1048576.0, 0, 'f', 1)
                                   : QStringLiteral("no file");
}

} // namespace

// Runs a print, a cancelled export and a full export on one open list, then opens the list afresh
// and times the direct calls for comparison. The order matters: the cancelled export comes before
// the full one, and both use the same file name.
bool recordList(QList<WaitLine>* out)
{
    Ui::ScriptedUi ui;
    std::unique_ptr<frmView> w = openChallanList();
    const QString rows = rowsOf(w->grid());
    auto* name = child<QLineEdit>(w.get(), "txtFileName");
    auto* print = child<QPushButton>(w.get(), "cmdPrinit");
    auto* exportButton = child<QPushButton>(w.get(), "cmdExport");
    auto* cancel = child<QPushButton>(w.get(), "cmdExit");
    // A grid of one row or none has no records to print or export, so the case fails like one with
    // a missing control.
    if (!name || !print || !exportButton || !cancel || w->grid()->rows() <= 1)
        return false;

    // Print: until the print window opens (it is closed at once).
    {
        // Registered before the click, because the print window opens while the click is being
        // handled.
        ui.onModal([](QWidget*) { return int(QDialog::Rejected); });
        LoopWatch watch;
        watch.start();
        click(print);
        watch.stop();
        out->append({QStringLiteral("Record list (year): Print, to its window"), watch.ms(), watch.longestWaitMs(),
                     rows + QStringLiteral(", Master.txt ") + sizeOf(frmView::masterTxtPath())});
    }

    // Export given up by Cancel a second into its work.
    const QString base = AppEnv::path(QStringLiteral("bench-record-list"));
    // The box is given the path without its extension, while the file removed and measured is the
    // one ending in .xlsx.
    const QString file = base + QStringLiteral(".xlsx");
    QFile::remove(file);
    name->setText(base);
    {
        LoopWatch watch;
        // -1 stands for "not pressed yet". The first press stores its time here, which keeps later
        // ticks from pressing Cancel again.
        double pressed = -1;
        watch.onTick = [&](double ms) {
            // Waiting for the button to be enabled as well as for the second means the press can
            // come later than 1000 ms, so the actual moment is recorded.
            if (pressed < 0 && ms > 1000 && cancel->isEnabled()) {
                pressed = ms;
                click(cancel);
            }
        };
        watch.start();
        click(exportButton);
        watch.stop();
        // The first figure is the time from the press to the end, not the whole export: pressed at
        // 1300 ms and finished at 1450 ms, it shows 150. The longest wait still covers the full
        // span.
        out->append({QStringLiteral("Record list (year): Export, Cancel after 1 s"), watch.ms() - pressed,
                     watch.longestWaitMs(),
                     QStringLiteral("ms from Cancel to the end; ") + sizeOf(file) + QStringLiteral("; ")
                         + ui.messages().join(QStringLiteral(" / ")).left(60)});
    }
    // Drops the messages of the cancelled export, so the next note holds only those of the full
    // one.
    ui.clear();
    {
        LoopWatch watch;
        watch.start();
        click(exportButton);
        watch.stop();
        out->append({QStringLiteral("Record list (year): Export"), watch.ms(), watch.longestWaitMs(),
                     rows + QStringLiteral(", ") + sizeOf(file) + QStringLiteral("; ")
                         + ui.messages().join(QStringLiteral(" / ")).left(60)});
    }
    // The workbook written further down goes to the same path, so the exported one is removed
    // first.
    QFile::remove(file);

    // As they were made before: on the window's thread, the window held.
    w = openChallanList();
    {
        LoopWatch watch;
        watch.start();
        const QSet<int> secret;
        QString error;
        // Writing the text file and copying the rows to the print grid are called straight from
        // here, and one watch covers both, to stand beside the Print line above.
        w->grid()->saveCsv(frmView::masterTxtPath(), &error, secret);
        w->printGrid()->copyRowsFrom(*w->grid()->gridModel(), secret);
        watch.stop();
        out->append({QStringLiteral("  the same before (Master.txt and the copy on the window's thread)"), watch.ms(),
                     watch.longestWaitMs(), rows});
    }
    {
        LoopWatch watch;
        watch.start();
        contracts::RecordListSheet list;
        // The snapshot is taken inside the watch, so copying the grid counts as part of making the
        // workbook.
        list.grid = GridSnapshot::of(*w->grid());
        list.caption = w->windowTitle();
        QString error;
        const bool ok = contracts::writeRecordList(list, file, &error);
        watch.stop();
        // If the writing fails, the note carries the error text in place of the size.
        out->append({QStringLiteral("  the same before (the workbook on the window's thread)"), watch.ms(),
                     watch.longestWaitMs(), ok ? sizeOf(file) : error});
    }
    QFile::remove(file);
    return true;
}

// Times the button in its window and then the same query called directly, with the same year and
// dates, so the lines can be compared.
bool billingParties(QList<WaitLine>* out)
{
    Ui::ScriptedUi ui;
    std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("frmBillGeneration"), nullptr));
    if (!w)
        return false;
    w->show();
    QApplication::processEvents();
    const LoginState& s = ls();
    auto* from = child<QLineEdit>(w.get(), "txtFDate");
    auto* to = child<QLineEdit>(w.get(), "txtTDate");
    QPushButton* detail = nullptr;
    // The button is picked by its caption, so a changed caption leaves detail null and the case
    // fails below. If several buttons bore it, the last would be used.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Get Billing Party Name"))
            detail = b;
    auto* list = child<Grid>(w.get(), "grdParty");
    if (!from || !to || !detail || !list)
        return false;
    from->setText(FormatDate(s.FinYearFrom));
    to->setText(FormatDate(s.FinYearTo));
    // Each pass adds a line of its own, so a first read can be told from repeated ones.
    for (int i = 0; i < 3; ++i) {
        LoopWatch watch;
        watch.start();
        click(detail);
        watch.stop();
        out->append({QStringLiteral("Get Billing Party Name (year)"), watch.ms(), watch.longestWaitMs(),
                     QStringLiteral("%1 parties").arg(list->rows() - list->fixedRows())});
    }
    // Before: the read on the window's thread.
    LoopWatch watch;
    watch.start();
    bool ok = false;
    const auto parties = sales::BillingParties(CnYear(), s.YearCode, s.FinYearFrom, s.FinYearTo, &ok);
    watch.stop();
    out->append({QStringLiteral("  the same before (read on the window's thread)"), watch.ms(), watch.longestWaitMs(),
                 QStringLiteral("%1 parties").arg(parties.size())});
    w->close();
    // The lines are in the table either way; a failed read or an empty party list makes the case
    // answer false, as its times would say nothing about a real list.
    return ok && !parties.empty();
}

// For each of three windows, times the list that is read when the focus leaves the to-date. No
// button is pressed, so the case has to control the focus itself.
bool partyLists(QList<WaitLine>* out)
{
    Ui::ScriptedUi ui;
    const LoginState& s = ls();
    // The windows that list what a run would bill when the to-date is left.
    for (const char* name : {"frmBillGenerationCASH", "frmBillGenerationPlace", "frmBillGenCarting"}) {
        std::unique_ptr<QWidget> w(WindowRegistry::create(QLatin1String(name), nullptr));
        if (!w)
            return false;
        w->show();
        // Qt gives keyboard focus only within the active window. Without this, the focus changes
        // below might not reach the date boxes, and no read would start.
        QApplication::setActiveWindow(w.get());
        QApplication::processEvents();
        auto* from = child<QLineEdit>(w.get(), "txtFDate");
        auto* to = child<QLineEdit>(w.get(), "txtTDate");
        auto* list = child<Grid>(w.get(), "grdParty");
        if (!from || !to || !list)
            return false;
        from->setText(FormatDate(s.FinYearFrom));
        to->setText(FormatDate(s.FinYearTo));
        // The to-date must really hold the focus before the watch starts, so that moving away from
        // it is the timed step.
        to->setFocus();
        QApplication::processEvents();
        LoopWatch watch;
        watch.start();
        from->setFocus(); // the to-date left: its list is read, as long work of the window
        // Looked up after the focus has moved, because that is what starts the read. With no
        // LongWork in the window the pointer is null and the loop is passed over.
        const auto* work = w->findChild<work::LongWork*>();
        while (work && work->running())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        watch.stop();
        out->append({QString::fromLatin1(name) + QStringLiteral(": the year's list"), watch.ms(), watch.longestWaitMs(),
                     QStringLiteral("%1 rows").arg(list->rows() - list->fixedRows())});
        w->close();
    }
    return true;
}

} // namespace bench
