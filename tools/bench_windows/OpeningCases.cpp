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
//     printed from the print dialog as draft text into a file: the time from
//     Print to the dialog's close and the longest wait of the window's
//     events meanwhile (its open column the dialog's opening, draft mode
//     kept from before).
#include "WindowBench.h"

#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/work/LongWork.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "platform/AppEnv.h"
#include "platform/grid/GridModel.h"
#include "report_output/printoption/frmPrintOption.h"
#include "weighbridge/challan/ChallanLookups.h"
#include "weighbridge/import/OfflineImport.h"
#include "weighbridge/import/frmImportQuarryDataFromWeight.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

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

// The year's challans printed as draft text from the print dialog, best
// of three (the longest wait the worst).
bool draftPrint(const WindowContext&, QList<WindowResult>* out)
{
    Grid list;
    const SqlCond challans = challan::challanList(CnYear().dialect(), challan::MasterJoin::server(), ls().YearCode);
    QSqlQuery q = CnYear().query(challans.sql, challans.values);
    if (!list.fill(q)) {
        std::fprintf(stderr, "the challan list could not be read: %s\n", qPrintable(CnYear().errorText()));
        return false;
    }
    QTemporaryDir dir;
    AppEnv::registry()->setValue(QStringLiteral("DraftPrint/Program"), QString()); // the file alone
    AppEnv::registry()->setValue(QStringLiteral("DraftPrint/File"), dir.filePath(QStringLiteral("Scan.Dat")));
    WindowResult r;
    r.window = QStringLiteral("frmPrintOption (draft, year's challans)");
    r.openMs = r.yearMs = 1e300;
    double longest = 0;
    QList<double> prints;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        frmPrintOption dialog;
        contracts::GridOutputRequest request;
        request.grid = &list;
        request.report = QStringLiteral("frmView");
        request.title = QStringLiteral("Challans");
        dialog.take(request);
        dialog.show();
        QApplication::processEvents();
        r.openMs = std::min(r.openMs, msSince(t));
        auto* draft = dialog.findChild<QCheckBox*>(QStringLiteral("chkDraftMode"));
        if (!draft->isChecked())
            draft->click();
        const LongestWait wait;
        t.restart();
        dialog.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
        while (dialog.isVisible())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const double ms = msSince(t);
        prints << ms;
        r.yearMs = std::min(r.yearMs, ms);
        longest = std::max(longest, wait.ms());
    }
    const qint64 bytes = QFile(dir.filePath(QStringLiteral("Scan.Dat"))).size();
    AppEnv::registry()->remove(QStringLiteral("DraftPrint/Program"));
    AppEnv::registry()->remove(QStringLiteral("DraftPrint/File"));
    if (bytes <= 0) {
        std::fprintf(stderr, "the draft text was not written\n");
        return false;
    }
    r.note = QStringLiteral("%1 rows, %2 bytes; %3; the longest wait of the window's events %4 ms")
                 .arg(list.rows() - list.fixedRows())
                 .arg(bytes)
                 .arg(runs("print", prints))
                 .arg(longest, 0, 'f', 1);
    out->append(r);
    return true;
}

} // namespace

QList<WindowCase> openingWindowCases(const WindowContext&)
{
    return {
        {QStringLiteral("frmDeskTop"), deskTop},
        {QStringLiteral("frmImportQuarryDataFromWeight"), importWindow},
        {QStringLiteral("frmPrintOption (draft)"), draftPrint},
    };
}

} // namespace bench
