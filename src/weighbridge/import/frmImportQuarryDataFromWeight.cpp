#include "frmImportQuarryDataFromWeight.h"

#include "OfflineImport.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/entry/ClsEntry.h"
#include "core/work/LongWork.h"
#include "masters/lists/ListReading.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/xpbutton/XPButton.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QVBoxLayout>

#include <memory>

namespace {
const QString kSaving = QStringLiteral("Saving the offline weighings to the server");
const QString kRemoving = QStringLiteral("Removing the saved weighings from Master.db");
// The title of the program's error messages (ClsEntry::GenerateErr).
const QString kStop = QStringLiteral("Stop !!!");

XPButton* makeButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new XPButton(QLatin1String(name), parent);
    b->setCaption(caption);
    b->setMinimumSize(110, 30);
    return b;
}
} // namespace

frmImportQuarryDataFromWeight::frmImportQuarryDataFromWeight(QWidget* parent) : QWidget(parent)
{
    setObjectName(windowName());
    setWindowTitle(QStringLiteral("Data Import From OffLine Entry"));
    setAutoFillBackground(true);

    lblHeading = new QLabel(QStringLiteral("OffLine Weight Bridge Entry Save To Server"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont(QStringLiteral("Calibri"), 18, QFont::Bold, true);
    lblHeading->setFont(headingFont);
    QPalette pal = lblHeading->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblHeading->setPalette(pal);

    grdReport = new Grid(this);
    grdReport->setObjectName(QStringLiteral("grdReport"));
    grdReport->setEditable(false);

    fraControls = new QFrame(this);
    fraControls->setObjectName(QStringLiteral("fraControls"));
    fraControls->setFrameShape(QFrame::StyledPanel);
    cmdPrint = makeButton("cmdPrint", QStringLiteral("&Print"), fraControls);
    cmdExport = makeButton("cmdExport", QStringLiteral("&Export"), fraControls);
    cmdGrdFormat = makeButton("cmdGrdFormat", QStringLiteral("Grid Format"), fraControls);
    cmdExit = makeButton("cmdExit", QStringLiteral("E&xit"), fraControls);
    cmdDetail = makeButton("cmdDetail", QStringLiteral("&Save To Online Server"), fraControls);
    cmdDetail->setMinimumWidth(180);
    cmdDetail->setBackColor(Colors::rgbToOle(128, 255, 128)); // light green
    pbImport = new QProgressBar(fraControls);
    pbImport->setObjectName(QStringLiteral("pbImport"));
    pbImport->setFixedWidth(213);
    pbImport->hide();
    lblProgress = new QLabel(fraControls);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->hide();

    auto* buttons = new QHBoxLayout(fraControls);
    for (QWidget* w : {static_cast<QWidget*>(cmdPrint), static_cast<QWidget*>(cmdExport),
                       static_cast<QWidget*>(cmdGrdFormat), static_cast<QWidget*>(cmdExit),
                       static_cast<QWidget*>(cmdDetail), static_cast<QWidget*>(pbImport),
                       static_cast<QWidget*>(lblProgress)})
        buttons->addWidget(w);
    buttons->addStretch(1);

    // How far the reading of the list has come, while it reads.
    lblRead = new QLabel(this);
    lblRead->setObjectName(QStringLiteral("lblRead"));
    m_reading = new lists::ListReading(grdReport, lblRead, this);

    // The grid fills the window above the frame; the frame sits at the bottom.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(grdReport, 1);
    layout->addWidget(lblRead);
    layout->addWidget(fraControls);

    // The list is read-only: every attempt to edit a cell is cancelled.
    connect(grdReport, &Grid::beforeEdit, this, [](int, int, bool& cancel) { cancel = true; });
    connect(grdReport, &Grid::validateEdit, this, [](int, int, bool& cancel) { cancel = true; });
    connect(cmdDetail, &QAbstractButton::clicked, this, &frmImportQuarryDataFromWeight::cmdDetailClick);
    connect(cmdPrint, &QAbstractButton::clicked, this, &frmImportQuarryDataFromWeight::cmdPrintClick);
    connect(cmdExport, &QAbstractButton::clicked, this, &frmImportQuarryDataFromWeight::cmdExportClick);
    connect(cmdGrdFormat, &QAbstractButton::clicked, this, &frmImportQuarryDataFromWeight::cmdGrdFormatClick);
    connect(cmdExit, &QAbstractButton::clicked, this, [this] {
        // a child of the main window closes with its frame
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    // The remark column waits for a weighing that has a remark.
    connect(m_reading, &lists::ListReading::headingsShown, this, &frmImportQuarryDataFromWeight::showRemarks);
    connect(m_reading, &lists::ListReading::rowsAdded, this, &frmImportQuarryDataFromWeight::showRemarks);
    connect(m_reading, &lists::ListReading::ended, this, &frmImportQuarryDataFromWeight::readEnded);
    // The copy runs on a thread of its own: the bar and the step show how
    // far it has come, Save To Online Server reads "&Cancel" meanwhile.
    m_work = new work::LongWork(this);
    m_work->showOn(lblProgress, pbImport, cmdDetail);

    // Load: Master.db opened afresh, its weighings listed.
    CnLocal().close();
    OpenLocal();
    LoadLocalData();
}

void frmImportQuarryDataFromWeight::closeEvent(QCloseEvent* e)
{
    m_reading->stop();
    QWidget::closeEvent(e);
}

void frmImportQuarryDataFromWeight::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->showMaximized();
    else if (isWindow())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frmImportQuarryDataFromWeight::LoadLocalData()
{
    // Each row made on the read's thread: its 14 cells, the remark of a
    // weighing the import leaves in Master.db (empty for the others) and
    // the local Id as the row's data.
    GridFeed::RowShape shape;
    shape.headings = offlineimport::listHeadings() << offlineimport::remarkHeading();
    shape.row = [target = offlineimport::ImportTarget::ofLogin()](const QSqlQuery& q, GridFeed::ShapedRow& out) {
        const offlineimport::ListedWeighing w = offlineimport::listedWeighing(q);
        out.texts = w.cells;
        out.texts << offlineimport::stayRemark(offlineimport::stayOf(w.companyCode, w.date, target));
        out.rowData = w.id;
    };
    m_reading->setRowShape(std::move(shape));
    m_reading->start(CnLocal(), offlineimport::listQuery(CnLocal().dialect()));
    showRemarks();
    enableOutput();
}

bool frmImportQuarryDataFromWeight::reading() const { return m_reading->busy(); }

bool frmImportQuarryDataFromWeight::importing() const { return m_work->running(); }

void frmImportQuarryDataFromWeight::showHeadings()
{
    const QStringList headings = offlineimport::listHeadings();
    GridModel* m = grdReport->gridModel();
    m->setFixedRows(1);
    m->setRows(1);
    m->setCols(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c)
        m->setText(0, c, headings.at(c));
}

void frmImportQuarryDataFromWeight::showRemarks()
{
    const int c = int(offlineimport::listHeadings().size());
    if (c >= grdReport->cols())
        return;
    const bool any = !m_reading->longestTexts().value(c).value(0).isEmpty();
    if (any == !grdReport->colHidden(c))
        return;
    grdReport->setColHidden(c, !any);
    if (any) {
        const Grid::LongestTexts longest(*grdReport, m_reading->longestTexts());
        grdReport->autoSize(c, c);
    }
}

void frmImportQuarryDataFromWeight::readEnded(bool ok, const QString& code, const QString& text)
{
    enableOutput();
    if (ok)
        return;
    showHeadings();
    const entry::ErrNumDesc e = entry::errNumFor(entry::classifyDbError(Dialect::Engine::SQLite, code, text), text);
    ClsEntry().GenerateErr(e.num, e.desc);
}

void frmImportQuarryDataFromWeight::enableOutput()
{
    const bool whole = !m_reading->busy();
    for (XPButton* b : {cmdPrint, cmdExport, cmdGrdFormat, cmdDetail})
        b->setEnabled(whole);
}

void frmImportQuarryDataFromWeight::cmdDetailClick()
{
    if (m_work->running())
        return; // the button is Cancel while the weighings are saved
    // What the copy needs, taken here: it reads nothing of the window.
    const offlineimport::ImportTarget target = offlineimport::ImportTarget::ofLogin();
    const ConnectionParams localFile = CnLocal().params();
    const QString writer = windowTitle();
    auto result = std::make_shared<offlineimport::ImportResult>();
    m_work->start(
        [result, target, localFile, writer](work::Progress& p) {
            // A part at a time, each its own commit: Cancel stops before the next.
            p.commitsInParts();
            p.step(QStringLiteral("Reading the offline weighings"));
            // Master.db on this thread. Not under the work's stop: the local
            // delete of the parts committed follows whatever stops the work.
            Connection local;
            local.setWriterName(writer);
            if (!local.open(localFile)) {
                result->error = entry::errNumFor(local);
                return;
            }
            work::LongWork::opened(local);
            qint64 total = 0;
            offlineimport::ImportProgress progress;
            progress.begin = [&](int n) {
                total = n;
                p.step(kSaving, total, 0);
            };
            progress.step = [&](int done) { p.tell(kSaving, done, total); };
            progress.removing = [&](int done) { p.tell(kRemoving, done, total); };
            progress.stopped = [&p] { return p.cancelled(); };
            *result = offlineimport::importOfflineWeighings(CnYear(), local, target, progress);
        },
        [this, result, target](work::LongWork::Outcome outcome) { importEnded(outcome, *result, target); });
}

void frmImportQuarryDataFromWeight::importEnded(work::LongWork::Outcome outcome,
                                                const offlineimport::ImportResult& result,
                                                const offlineimport::ImportTarget& target)
{
    if (outcome == work::LongWork::Outcome::NoConnection) {
        ClsEntry().GenerateErr(m_work->error().num, m_work->error().desc);
        return;
    }
    if (!result.ok) {
        // Stopped (or not begun: the window closing), or failed: the parts
        // saved before stay saved, the rest stay in Master.db.
        const bool stopped = result.stopped || outcome == work::LongWork::Outcome::Cancelled;
        if (stopped) {
            offlineimport::ImportResult told = result;
            told.stopped = true;
            Ui::MsgBox(offlineimport::partlySavedMessage(told), Ui::Icon::Information, Ui::Buttons::Ok,
                       QStringLiteral("Cancelled"));
        } else {
            Ui::MsgBox(offlineimport::failedMessage(result), Ui::Icon::Critical, Ui::Buttons::Ok, kStop);
        }
        if (result.copied + result.alreadyThere > 0)
            LoadLocalData(); // the list shows what stayed
        if (stopped && result.localCleanupFailed)
            Ui::MsgBox(offlineimport::notRemovedMessage(result), Ui::Icon::Critical, Ui::Buttons::Ok, kStop);
        return;
    }
    Ui::MsgBox(QStringLiteral("Royalti Pass Data Save To server"), Ui::Icon::None, Ui::Buttons::Ok,
               Ui::programTitle());
    // What stayed in Master.db, and why; the list then shows those rows.
    for (const QString& stayed : {offlineimport::otherCompanyMessage(result.otherCompany, target),
                                  offlineimport::otherYearMessage(result.otherYear, target)})
        if (!stayed.isEmpty())
            Ui::MsgBox(stayed, Ui::Icon::Exclamation);
    if (result.otherCompany + result.otherYear > 0)
        LoadLocalData();
    // The server holds the rows; those left in Master.db are only deleted by
    // the next import, never copied again.
    if (result.localCleanupFailed)
        Ui::MsgBox(offlineimport::notRemovedMessage(result), Ui::Icon::Critical, Ui::Buttons::Ok, kStop);
}

bool frmImportQuarryDataFromWeight::openReportWindow(contracts::GridOutput which, const QString& title)
{
    contracts::GridOutputRequest request;
    request.grid = grdReport;
    request.report = windowName();
    request.title = title;
    return contracts::showGridOutput(which, request, this);
}

void frmImportQuarryDataFromWeight::cmdPrintClick()
{
    openReportWindow(contracts::GridOutput::Print, lblHeading->text());
}

void frmImportQuarryDataFromWeight::cmdExportClick()
{
    openReportWindow(contracts::GridOutput::Export, QStringLiteral("Royalti Pass"));
}

void frmImportQuarryDataFromWeight::cmdGrdFormatClick()
{
    // Applying the saved design afterwards (ApplyGridLayout) is the report
    // output library's, which comes after this one: the grid-format window
    // applies it to the grid it was given when it closes.
    openReportWindow(contracts::GridOutput::Format, QString());
}

void registerImportWindows()
{
    WindowRegistry::add<frmImportQuarryDataFromWeight>("frmImportQuarryDataFromWeight");
}
