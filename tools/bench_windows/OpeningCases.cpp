// The windows that read as they open, beyond the report windows: each
// opened as the program opens it (its open column: made, shown, the events
// of its showing handled) and then waited for until what it reads while it
// answers has come (its lists column, from the beginning of its opening),
// best of three; with --cold the system's file cache is emptied before each
// opening.
//   - the dashboard, which sums today's passes of the older table as it
//     opens (the time of its three summaries in the note);
//   - the offline import window over every local challan (the year's
//     challans in the local file, see prepareYear): its list beside the
//     bare read of its query (stepped through, every field read), the
//     longest wait of its window's events while the list fills, and once
//     the list as it was filled before (every row made and added on the
//     window's thread, then the columns sized to them).
//   - the year's challan list (as the challan window's View lists it)
//     printed from the print dialog as draft text into a file, printed on
//     pages (to a stand-in printer the bench owns, chosen in the dialog,
//     its job a PDF file), previewed (the preview looked at, then closed),
//     and exported as a workbook: the time from the press to the end of the
//     work beside the bare read of the list's statement, and the longest
//     wait of the window's events from the press to that end (its wait
//     column; its open column the dialog's opening, the draft's with draft
//     mode kept from before, the pitches then measured after it).
#include "WindowBench.h"

#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/entry/RecordList.h"
#include "core/work/LongWork.h"
#include "masters/lists/frmView.h"
#include "platform/Ui.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "platform/AppEnv.h"
#include "platform/grid/GridModel.h"
#include "platform/print/Printers.h"
#include "report_output/export/frmExport.h"
#include "report_output/printoption/frmPrintOption.h"
#include "weighbridge/challan/ChallanLookups.h"
#include "weighbridge/import/OfflineImport.h"
#include "weighbridge/import/frmImportQuarryDataFromWeight.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace bench {

namespace {

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// A window made and shown as its opener shows it; the time to its first
// paint and the time until its own long work has ended.
struct Opened {
    std::unique_ptr<QWidget> w;
    double openMs = 0, filledMs = 0;
};

bool open(const QString& name, bool cold, const std::function<bool(QWidget*)>& filling, Opened* out)
{
    if (cold && !dropFileCache())
        return false;
    QElapsedTimer t;
    t.start();
    out->w.reset(WindowRegistry::create(name, nullptr));
    if (!out->w)
        return false;
    out->w->show();
    QApplication::setActiveWindow(out->w.get());
    QApplication::processEvents();
    out->openMs = msSince(t);
    while (filling(out->w.get()))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    out->filledMs = msSince(t);
    return true;
}

// Each run's times, for the note: "open 12.3, 11.0, 10.9 ms".
QString runs(const char* what, const QList<double>& ms)
{
    QStringList each;
    for (double v : ms)
        each << QString::number(v, 'f', 1);
    return QStringLiteral("%1 %2 ms").arg(QLatin1String(what), each.join(QStringLiteral(", ")));
}

bool deskTop(const WindowContext& cx, QList<WindowResult>* out)
{
    WindowResult r;
    r.window = QStringLiteral("frmDeskTop (today)");
    r.openMs = r.listsMs = 1e300;
    const auto working = [](QWidget* w) {
        const auto* work = w->findChild<work::LongWork*>();
        return work && work->running();
    };
    QList<double> opens;
    for (int i = 0; i < 3; ++i) {
        Opened o;
        if (!open(QStringLiteral("frmDeskTop"), cx.cold, working, &o))
            return false;
        r.openMs = std::min(r.openMs, o.openMs);
        r.listsMs = std::min(r.listsMs, o.filledMs);
        opens << o.openMs;
    }
    r.note = runs("open", opens);
    out->append(r);
    return true;
}

// The list as the window filled it before: every local weighing read into
// memory and added to the grid on the window's thread, then the columns
// sized to every row.
bool filledAsBefore(Connection& local, qint64* rows)
{
    const SqlCond q = offlineimport::listQuery(local.dialect());
    std::vector<offlineimport::ListedWeighing> listed;
    if (!local.forEachRow(q.sql, q.values, [&](const QSqlQuery& row) {
            listed.push_back(offlineimport::listedWeighing(row));
            return true;
        }))
        return false;
    const offlineimport::ImportTarget target = offlineimport::ImportTarget::ofLogin();
    Grid g;
    GridModel* m = g.gridModel();
    const QStringList headings = offlineimport::listHeadings();
    m->setCols(int(headings.size()) + 1);
    for (int c = 0; c < headings.size(); ++c)
        m->setText(0, c, headings.at(c));
    for (const offlineimport::ListedWeighing& w : listed) {
        QStringList cells = w.cells;
        cells << offlineimport::stayRemark(offlineimport::stayOf(w.companyCode, w.date, target));
        const int r = m->addRow(cells);
        m->setCellData(r, 0, w.id);
    }
    g.autoSize();
    g.show();
    QApplication::processEvents();
    *rows = m->dataRows();
    return true;
}

bool importWindow(const WindowContext& cx, QList<WindowResult>* out)
{
    Connection& local = CnLocal();
    const SqlCond q = offlineimport::listQuery(local.dialect());
    BareReading bare;
    if (!readBare(local, {Statement{q.sql, q.values}}, 3, &bare)) {
        std::fprintf(stderr, "the import window's list failed bare: %s\n", qPrintable(local.errorText()));
        return false;
    }
    WindowResult r;
    r.window = QStringLiteral("frmImportQuarryDataFromWeight");
    r.openMs = r.yearMs = 1e300;
    double longest = 0;
    qint64 listed = 0;
    QList<double> opens, firsts, fills;
    for (int i = 0; i < 3; ++i) {
        const PeakMemory peak;
        const LongestWait wait;
        Opened o;
        // When its first rows showed, from the beginning of its opening.
        QElapsedTimer since;
        double first = -1;
        const auto reading = [&since, &first](QWidget* w) {
            auto* window = static_cast<frmImportQuarryDataFromWeight*>(w);
            if (first < 0 && window->grid()->rows() > window->grid()->fixedRows())
                first = msSince(since);
            return window->reading();
        };
        if (cx.cold && !dropFileCache())
            return false;
        since.start();
        if (!open(QStringLiteral("frmImportQuarryDataFromWeight"), false, reading, &o))
            return false;
        firsts << first;
        r.openMs = std::min(r.openMs, o.openMs);
        opens << o.openMs;
        fills << o.filledMs;
        if (o.filledMs < r.yearMs) {
            r.yearMs = r.listsMs = o.filledMs;
            longest = wait.ms();
        }
        r.yearPeakMb = std::max(r.yearPeakMb, peak.grownMb());
        const Grid* g = static_cast<frmImportQuarryDataFromWeight*>(o.w.get())->grid();
        listed = g->rows() - g->fixedRows();
        r.gridMb = double(g->gridModel()->heldBytes()) / 1048576.0;
    }
    r.yearBareMs = bare.ms;
    r.rawMb = double(bare.rawBytes) / 1048576.0;
    qint64 before = 0;
    bool ok = true;
    const double beforeMs = timed([&] { return filledAsBefore(local, &before); }, &ok);
    if (!ok || listed != bare.rows || before != bare.rows) {
        std::fprintf(stderr, "the import window listed %lld rows, before %lld, its query %lld\n", listed, before,
                     bare.rows);
        return false;
    }
    r.note = QStringLiteral("%1 weighings; %2; %3; filled %4; the longest wait while it filled %5 ms; as filled "
                            "before %6 ms")
                 .arg(listed)
                 .arg(runs("open", opens), runs("first rows", firsts), runs("", fills).trimmed())
                 .arg(longest, 0, 'f', 1)
                 .arg(beforeMs, 0, 'f', 1);
    out->append(r);
    return true;
}

SqlCond challanListQuery()
{
    return challan::challanList(CnYear().dialect(), challan::MasterJoin::server(), ls().YearCode);
}

// The year's challan list (as the challan window's View lists it), read once
// for the print side's cases, and its statement read bare beside it (best of
// three): the least any print of those rows pays for them.
bool readChallanList(Grid* list, BareReading* bare)
{
    const SqlCond challans = challanListQuery();
    if (!readBare(CnYear(), {Statement{challans.sql, challans.values}}, 3, bare)) {
        std::fprintf(stderr, "the challan list failed bare: %s\n", qPrintable(CnYear().errorText()));
        return false;
    }
    if (!list)
        return true;
    QSqlQuery q = CnYear().query(challans.sql, challans.values);
    if (!list->fill(q)) {
        std::fprintf(stderr, "the challan list could not be read: %s\n", qPrintable(CnYear().errorText()));
        return false;
    }
    return true;
}

// The window's events handled until `running` answers false.
void waitWhile(const std::function<bool()>& running)
{
    while (running())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

contracts::GridOutputRequest listRequest(Grid* list)
{
    contracts::GridOutputRequest request;
    request.grid = list;
    request.report = QStringLiteral("frmView");
    request.title = QStringLiteral("Challans");
    return request;
}

// The print dialog over the list, shown, with Draft Mode set as asked: its
// opening (to its first events handled) and, where the dialog measures
// the pitches of a kept draft mode, the time until Print may be pressed.
// As the clerk waits to see the dialog whole: its options kept read and
// shown, and the pitches of a kept draft mode measured.
void waitForOptions(frmPrintOption* dialog)
{
    waitForLists();
    QApplication::processEvents(); // the pitches' measuring begins
    auto* print = dialog->findChild<QPushButton*>(QStringLiteral("cmdPrint"));
    auto* work = dialog->findChild<work::LongWork*>();
    waitWhile([print, work] { return work->running() || !print->isEnabled(); });
}

struct PrintDialog {
    frmPrintOption dialog;
    double openMs = 0, readyMs = 0;

    PrintDialog(Grid* list, bool draft)
    {
        QElapsedTimer t;
        t.start();
        dialog.take(listRequest(list));
        dialog.show();
        QApplication::processEvents();
        openMs = msSince(t);
        waitForOptions(&dialog);
        readyMs = msSince(t);
        auto* mode = dialog.findChild<QCheckBox*>(QStringLiteral("chkDraftMode"));
        if (mode->isChecked() != draft)
            mode->click();
        waitForOptions(&dialog);
    }
};

// One output of the year's list: the time from the press to the end of its
// work, and the longest the window's thread did not turn to its events
// from the press to that end (the dialog's opening on its own line).
struct OutputRun {
    double ms = 0, longest = 0;
};

OutputRun pressAndWait(QPushButton* button, const std::function<bool()>& working)
{
    const LongestWait wait;
    QElapsedTimer t;
    t.start();
    button->click();
    waitWhile(working);
    return {msSince(t), wait.ms()};
}

// A line of the print side: the best time of its runs beside the bare read
// of the list's rows, the worst wait (its wait column too).
WindowResult outputLine(const QString& what, const Grid& list, const BareReading& bare,
                        const QList<OutputRun>& runsDone, const QList<double>& opens, const QString& more)
{
    WindowResult r;
    r.window = QStringLiteral("year's challans: ") + what;
    r.openMs = opens.isEmpty() ? -1 : *std::min_element(opens.begin(), opens.end());
    QList<double> times;
    double longest = 0;
    for (const OutputRun& o : runsDone) {
        times << o.ms;
        longest = std::max(longest, o.longest);
    }
    r.yearMs = *std::min_element(times.begin(), times.end());
    r.yearBareMs = bare.ms;
    r.waitMs = longest;
    r.note = QStringLiteral("%1 rows%2; %3; the longest wait of the window's events from the press to the end %4 ms")
                 .arg(list.rows() - list.fixedRows())
                 .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more)
                 .arg(runs(what.toLatin1().constData(), times))
                 .arg(longest, 0, 'f', 1);
    return r;
}

// The year's challans printed as draft text from the print dialog (best of
// three, the longest wait the worst); its open column the dialog's opening
// with draft mode kept from before, the pitches measured over every row
// after it (in the note).
bool draftPrint(const WindowContext&, QList<WindowResult>* out)
{
    Grid list;
    BareReading bare;
    if (!readChallanList(&list, &bare))
        return false;
    QTemporaryDir dir;
    AppEnv::registry()->setValue(QStringLiteral("DraftPrint/Program"), QString()); // the file alone
    AppEnv::registry()->setValue(QStringLiteral("DraftPrint/File"), dir.filePath(QStringLiteral("Scan.Dat")));
    QList<OutputRun> done;
    QList<double> opens, readies;
    for (int i = 0; i < 3; ++i) {
        PrintDialog d(&list, true);
        opens << d.openMs;
        readies << d.readyMs;
        auto* dialog = &d.dialog;
        done << pressAndWait(d.dialog.findChild<QPushButton*>(QStringLiteral("cmdPrint")),
                             [dialog] { return dialog->isVisible(); });
    }
    const qint64 bytes = QFile(dir.filePath(QStringLiteral("Scan.Dat"))).size();
    AppEnv::registry()->remove(QStringLiteral("DraftPrint/Program"));
    AppEnv::registry()->remove(QStringLiteral("DraftPrint/File"));
    if (bytes <= 0) {
        std::fprintf(stderr, "the draft text was not written\n");
        return false;
    }
    out->append(outputLine(QStringLiteral("draft"), list, bare, done, opens,
                           QStringLiteral("%1 bytes; %2").arg(bytes).arg(runs("Print ready", readies))));
    return true;
}

// The year's challans printed on pages and previewed from the print dialog,
// and exported as a workbook, each a case of its own, as a clerk does it:
// the printer chosen in the dialog's printer box is a stand-in the bench
// owns (the machine's printers are never asked), its job written as a PDF
// file; the preview window looked at until it has painted its first page,
// then closed (its pages let go); the workbook written where the export
// dialog puts it. Each from the press to the end of its work, the longest
// wait of the window's events meanwhile.
struct StandInPrinter {
    QString name = QStringLiteral("Bench");
    QTemporaryDir jobs;

    StandInPrinter() { Printers::setStandIn({name}, name, jobs.path()); }
    ~StandInPrinter() { Printers::setStandIn({}, {}); }
    StandInPrinter(const StandInPrinter&) = delete;
    StandInPrinter& operator=(const StandInPrinter&) = delete;

    // The printer the dialog keeps for the list from an earlier run (a
    // machine's printer, or "PDF") gives way to the stand-in, chosen in the
    // box as the clerk chooses one.
    bool choose(frmPrintOption& dialog) const
    {
        auto* box = dialog.findChild<QComboBox*>(QStringLiteral("cmbPrinter"));
        const int i = box->findText(name);
        if (i < 0) {
            std::fprintf(stderr, "the print dialog does not list the bench's printer\n");
            return false;
        }
        box->setCurrentIndex(i);
        return true;
    }
};

bool pagesPrinted(const WindowContext&, QList<WindowResult>* out)
{
    Grid list;
    BareReading bare;
    if (!readChallanList(&list, &bare))
        return false;
    const StandInPrinter printer;
    PrintDialog d(&list, false);
    if (!printer.choose(d.dialog))
        return false;
    auto* dialog = &d.dialog;
    const OutputRun run = pressAndWait(d.dialog.findChild<QPushButton*>(QStringLiteral("cmdPrint")),
                                       [dialog] { return dialog->isVisible(); });
    const QStringList files = QDir(printer.jobs.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (files.isEmpty()) {
        std::fprintf(stderr, "the pages were not printed\n");
        return false;
    }
    out->append(outputLine(QStringLiteral("print"), list, bare, {run}, {d.openMs},
                           QStringLiteral("%1 bytes of PDF")
                               .arg(QFileInfo(QDir(printer.jobs.path()).filePath(files.first())).size())));
    return true;
}

bool pagesPreviewed(const WindowContext&, QList<WindowResult>* out)
{
    Grid list;
    BareReading bare;
    if (!readChallanList(&list, &bare))
        return false;
    const StandInPrinter printer;
    PrintDialog d(&list, false);
    if (!printer.choose(d.dialog))
        return false;
    auto* preview = d.dialog.findChild<QPushButton*>(QStringLiteral("cmdPreview"));
    // The pages are composed inside the press, on the dialog's thread (its
    // events handled between them), and the preview shown modally once they
    // are in: looked at until its first page has painted, then closed.
    Ui::ScriptedUi ui;
    bool shown = false;
    double shownMs = -1;
    QElapsedTimer t;
    ui.onModal([&](QWidget* w) {
        w->show();
        QApplication::processEvents();
        shownMs = msSince(t);
        shown = w->isVisible();
        w->close();
        return 0;
    });
    t.start();
    const OutputRun run = pressAndWait(preview, [&d] { return d.dialog.findChild<work::LongWork*>()->running(); });
    if (!shown) {
        std::fprintf(stderr, "the preview was not shown: %s\n", qPrintable(ui.messages().join(QLatin1Char(' '))));
        return false;
    }
    out->append(outputLine(QStringLiteral("preview"), list, bare, {run}, {d.openMs},
                           QStringLiteral("its window shown %1 ms after the press").arg(shownMs, 0, 'f', 1)));
    return true;
}

bool pagesExported(const WindowContext&, QList<WindowResult>* out)
{
    Grid list;
    BareReading bare;
    if (!readChallanList(&list, &bare))
        return false;
    const auto opener = std::exchange(frmExport::openWorkbook(), [](const QString&) { return true; });
    const auto openerBack = qScopeGuard([&opener] { frmExport::openWorkbook() = opener; });
    contracts::GridOutputRequest request = listRequest(&list);
    request.report = QStringLiteral("Bench challans");
    const QString path = QDir(AppEnv::home()).filePath(QStringLiteral("Bench challans.xlsx"));
    QFile::remove(path);
    QElapsedTimer t;
    t.start();
    frmExport dialog;
    dialog.take(request);
    dialog.show();
    QApplication::processEvents();
    const double openMs = msSince(t);
    const OutputRun run = pressAndWait(dialog.findChild<QPushButton*>(QStringLiteral("cmdExport")),
                                       [&dialog] { return dialog.isVisible(); });
    const qint64 bytes = QFileInfo(path).size();
    QFile::remove(path);
    if (bytes <= 0) {
        std::fprintf(stderr, "the workbook was not written\n");
        return false;
    }
    out->append(outputLine(QStringLiteral("export"), list, bare, {run}, {openMs},
                           QStringLiteral("%1 bytes of workbook").arg(bytes)));
    return true;
}

// The year's challans printed as draft text from the View (the challan
// window's list): Print pressed in the View, its rows copied and its print
// copy made, the print dialog shown with draft mode kept from before (the
// pitches measured over every row once it shows), Print pressed there as
// soon as it answers; the open column the time from the View's Print to the
// dialog shown, the year's from the View's Print to the dialog's close.
bool viewPrint(const WindowContext&, QList<WindowResult>* out)
{
    BareReading bare;
    if (!readChallanList(nullptr, &bare))
        return false;
    QTemporaryDir dir;
    AppEnv::registry()->setValue(QStringLiteral("DraftPrint/Program"), QString()); // the file alone
    AppEnv::registry()->setValue(QStringLiteral("DraftPrint/File"), dir.filePath(QStringLiteral("Scan.Dat")));
    const auto settingsGo = qScopeGuard([] {
        AppEnv::registry()->remove(QStringLiteral("DraftPrint/Program"));
        AppEnv::registry()->remove(QStringLiteral("DraftPrint/File"));
    });
    frmView view;
    RecordListRequest request;
    request.Qry = challanListQuery();
    request.Cn = &CnYear();
    request.ReturnField = QStringLiteral("ID");
    view.setRecordList(request);
    view.show();
    waitWhile([&view] { return view.reading(); });
    const qint64 rows = view.grid()->rows() - view.grid()->fixedRows();
    QList<OutputRun> done;
    QList<double> shown, readies;
    for (int i = 0; i < 3; ++i) {
        Ui::ScriptedUi ui; // the print dialog's run, and its messages answered
        QElapsedTimer t;
        bool printed = false;
        ui.onModal([&](QWidget* w) {
            auto* dialog = static_cast<frmPrintOption*>(w);
            dialog->show();
            QApplication::processEvents();
            shown << msSince(t);
            auto* print = dialog->findChild<QPushButton*>(QStringLiteral("cmdPrint"));
            waitForOptions(dialog);
            readies << msSince(t);
            auto* mode = dialog->findChild<QCheckBox*>(QStringLiteral("chkDraftMode"));
            if (!mode->isChecked())
                mode->click();
            print->click();
            waitWhile([dialog] { return dialog->isVisible(); });
            printed = dialog->result() == QDialog::Accepted;
            return dialog->result();
        });
        auto* press = view.findChild<QPushButton*>(QStringLiteral("cmdPrinit"));
        const LongestWait wait;
        t.start();
        press->click();
        waitWhile([&printed, &ui] { return !printed && ui.messages().isEmpty(); });
        done << OutputRun{msSince(t), wait.ms()};
        if (!ui.messages().isEmpty()) {
            std::fprintf(stderr, "the View's print said: %s\n", qPrintable(ui.messages().join(QLatin1Char(' '))));
            return false;
        }
    }
    if (rows <= 0)
        return false;
    out->append(outputLine(QStringLiteral("View's Print, draft"), *view.grid(), bare, done, shown,
                           runs("Print ready", readies)));
    return true;
}

} // namespace

QList<WindowCase> openingWindowCases(const WindowContext&)
{
    return {
        {QStringLiteral("frmDeskTop"), deskTop},
        {QStringLiteral("frmImportQuarryDataFromWeight"), importWindow},
        {QStringLiteral("frmPrintOption (draft)"), draftPrint},
        {QStringLiteral("frmPrintOption (pages printed)"), pagesPrinted},
        {QStringLiteral("frmPrintOption (pages previewed)"), pagesPreviewed},
        {QStringLiteral("frmExport (pages exported)"), pagesExported},
        {QStringLiteral("frmView (print)"), viewPrint},
    };
}

} // namespace bench
