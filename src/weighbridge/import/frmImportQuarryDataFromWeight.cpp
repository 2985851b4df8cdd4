#include "frmImportQuarryDataFromWeight.h"

#include "OfflineImport.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/WaitCursor.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/xpbutton/XPButton.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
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

    auto* buttons = new QHBoxLayout(fraControls);
    for (QWidget* w : {static_cast<QWidget*>(cmdPrint), static_cast<QWidget*>(cmdExport),
                       static_cast<QWidget*>(cmdGrdFormat), static_cast<QWidget*>(cmdExit),
                       static_cast<QWidget*>(cmdDetail), static_cast<QWidget*>(pbImport)})
        buttons->addWidget(w);
    buttons->addStretch(1);

    // The grid fills the window above the frame; the frame sits at the bottom.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(grdReport, 1);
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

    // Load: Master.db opened afresh, its weighings listed.
    CnLocal().close();
    OpenLocal();
    LoadLocalData();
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
    const QStringList headings = offlineimport::listHeadings();
    GridModel* m = grdReport->gridModel();
    m->setFixedRows(1);
    m->setCols(int(headings.size()));
    m->setRows(1);
    for (int c = 0; c < headings.size(); ++c)
        m->setText(0, c, headings.at(c));

    std::vector<offlineimport::ListedWeighing> rows;
    if (!offlineimport::listLocalWeighings(CnLocal(), &rows, nullptr))
        ClsEntry().GenerateErr(CnLocal());
    // A weighing that the import leaves in Master.db (another company's, or
    // dated outside the year) says so in a column of its own.
    const offlineimport::ImportTarget target = offlineimport::ImportTarget::ofLogin();
    QStringList remarks;
    bool anyRemark = false;
    for (const offlineimport::ListedWeighing& w : rows) {
        remarks << offlineimport::stayRemark(offlineimport::stayOf(w.companyCode, w.date, target));
        anyRemark = anyRemark || !remarks.last().isEmpty();
    }
    if (anyRemark) {
        m->setCols(int(headings.size()) + 1);
        m->setText(0, int(headings.size()), QStringLiteral("Remark"));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        QStringList cells = rows[i].cells;
        if (anyRemark)
            cells << remarks.at(qsizetype(i));
        const int r = m->addRow(cells);
        m->setCellData(r, 0, rows[i].id); // the row's data: the local Id
    }
    grdReport->autoSize();
}

void frmImportQuarryDataFromWeight::cmdDetailClick()
{
    if (!CnYear().ensureOpen() || !CnLocal().ensureOpen()) {
        ClsEntry().GenerateErr(CnYear().isOpen() ? CnLocal() : CnYear());
        return;
    }
    cmdDetail->setEnabled(false);
    const offlineimport::ImportTarget target = offlineimport::ImportTarget::ofLogin();
    offlineimport::ImportResult result;
    {
        WaitCursor wait;
        QElapsedTimer painted;
        offlineimport::ImportProgress progress;
        progress.begin = [&](int total) {
            pbImport->setRange(0, total);
            pbImport->setValue(0);
            pbImport->show();
            painted.start();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        progress.step = [&](int done) {
            pbImport->setValue(done);
            if (painted.elapsed() > 100) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                painted.restart();
            }
        };
        result = offlineimport::importOfflineWeighings(CnYear(), CnLocal(), target, progress);
        pbImport->hide();
    }
    cmdDetail->setEnabled(true);
    if (!result.ok) {
        ClsEntry().GenerateErr(result.error.num, result.error.desc);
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
        ClsEntry().GenerateErr(result.cleanupError.num, result.cleanupError.desc);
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
