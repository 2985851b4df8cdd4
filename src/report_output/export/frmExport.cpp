/*
 * Runs the export window, from the choice of a file name to the opening of the finished workbook.
 * A caller passes the grid and headings through take and then shows the window, whose first
 * showing fills the boxes from them. exportGrid checks the input, reads the grid into a snapshot
 * on the window's own thread and gives the writing to m_work, which runs it on another thread. A
 * callback then tells the result. Only a finished export closes the window; after a failure or a
 * cancel it stays open for another try.
 */
#include "frmExport.h"

#include "GridExport.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/xlsx/XlsxWriter.h"
#include "report_output/request/GridInWork.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

frmExport::frmExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export"));

    cmbFormat = new QComboBox(this);
    cmbFormat->setObjectName(QStringLiteral("cmbFormat"));
    cmbFormat->addItems({QStringLiteral("Spreadsheet (.xlsx) Format"), QStringLiteral("Fixed Length Ascii Format")});

    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    // The name changes only through load and browse, so the box does not take typed text.
    txtFileName->setReadOnly(true);
    cmdBrowse = new PushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    // Buttons in a dialog are auto default unless told otherwise, and Enter in a field would then
    // press one.
    cmdBrowse->setAutoDefault(false);

    cmbFileType = new QComboBox(this);
    cmbFileType->setObjectName(QStringLiteral("cmbFileType"));
    // Typed text is allowed, but only an exact "csv" gives the plain sheet; anything else gives
    // the full one.
    cmbFileType->setEditable(true);
    cmbFileType->addItems({QStringLiteral("xls"), QStringLiteral("csv")});
    installComboAutoComplete(cmbFileType);

    cmdExport = new PushButton(QStringLiteral("&Export"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setAutoDefault(false);
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->hide();

    auto* form = new QFormLayout;
    auto* formatLabel = new QLabel(QStringLiteral("Export &Format :"), this);
    formatLabel->setBuddy(cmbFormat);
    form->addRow(formatLabel, cmbFormat);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(txtFileName, 1);
    nameRow->addWidget(cmdBrowse);
    auto* nameLabel = new QLabel(QStringLiteral("File &Name"), this);
    nameLabel->setBuddy(txtFileName);
    form->addRow(nameLabel, nameRow);
    form->addRow(new QLabel(QStringLiteral("File Type"), this), cmbFileType);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(lblProgress);
    layout->addWidget(pb);

    setTabOrder(cmbFormat, txtFileName);
    setTabOrder(txtFileName, cmdBrowse);
    setTabOrder(cmdBrowse, cmbFileType);
    setTabOrder(cmbFileType, cmdExport);
    setTabOrder(cmdExport, cmdCancel);

    // Esc closes the window as the cancel button does (QDialog's reject).
    connect(cmdBrowse, &QPushButton::clicked, this, &frmExport::browse);
    connect(cmdExport, &QPushButton::clicked, this, &frmExport::exportGrid);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_work = new work::LongWork(this);
    // The work gets the Cancel button as well as the label and bar, since reject does nothing
    // while it runs.
    m_work->showOn(lblProgress, pb, cmdCancel);
}

void frmExport::reject()
{
    // QDialog sends Escape and the window's close box here too. Refusing them keeps the window
    // open for the callback that tells the result and closes it.
    if (m_work->running())
        return; // the Cancel button stops the export
    QDialog::reject();
}

// Call this before the window is first shown, because load builds the file name from ReportName
// and runs only once.
void frmExport::take(const contracts::GridOutputRequest& request)
{
    m_grid = request.grid;
    ReportName = request.report;
    ReportTitle = request.title;
    Parameter = request.parameter;
    Parameters = request.parameters;
    xDbc = request.dbc;
}

std::function<bool(const QString&)>& frmExport::openWorkbook()
{
    // The static is handed out by reference, so a handler put in its place serves every later
    // export in the program. An empty one is allowed and opens nothing.
    static std::function<bool(const QString&)> open = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return open;
}

void frmExport::showEvent(QShowEvent* e)
{
    // Only the first showing sets the defaults; a window hidden and shown again keeps the name and
    // type chosen in it.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    QDialog::showEvent(e);
}

void frmExport::load()
{
    pb->hide();
    // The box holds the name without an extension, which exportGrid adds: a report key of Stock is
    // saved as Stock.xlsx.
    txtFileName->setText(QDir::toNativeSeparators(AppEnv::home() + QLatin1Char('/') + ReportName));
    cmbFormat->setCurrentIndex(0);
    cmbFileType->setCurrentIndex(0);
}

void frmExport::browse()
{
    const QString filter = cmbFormat->currentIndex() == 1 ? QStringLiteral("Fixed Length Ascii (*.asc)")
                                                          : QStringLiteral("Spreadsheet Files (*.xlsx *.xls)");
    const QString chosen = Ui::getSaveFileName(this, QStringLiteral("Export To"), txtFileName->text(), filter);
    // The box shows native separators while the name is cut with forward slashes, hence the
    // conversions both ways. Choosing D:/Out/Stock.xlsx on Windows leaves D:\Out\Stock in the box,
    // and an empty choice keeps the old name.
    txtFileName->setText(
        QDir::toNativeSeparators(report_output::fileNameFromDialog(QDir::fromNativeSeparators(chosen),
                                                                   QDir::fromNativeSeparators(txtFileName->text()))));
}

void frmExport::exportGrid()
{
    if (txtFileName->text().trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Enter Valid File Name"), Ui::Icon::Information, Ui::Buttons::Ok,
                   QStringLiteral("Error"));
        txtFileName->setFocus();
        return;
    }
    // m_grid is a QPointer and turns null when the grid is destroyed, so it is tested before use.
    Grid* g = grid();
    if (!g) {
        Ui::MsgBox(QStringLiteral("There is no grid to export."), Ui::Icon::Information, Ui::Buttons::Ok,
                   QStringLiteral("Error"));
        return;
    }
    const QString path =
        report_output::GridExport::workbookPath(QDir::fromNativeSeparators(txtFileName->text()));
    // GridExport::write replaces a file without asking, so the question belongs here, before time
    // is spent on reading the grid.
    if (QFileInfo::exists(path)
        && Ui::MsgBox(QDir::toNativeSeparators(path) + QStringLiteral(" already exists.\nDo you want to replace it?"),
                      Ui::Icon::Question, Ui::Buttons::YesNo, QStringLiteral("Export"))
            != Ui::Answer::Yes)
        return;

    // Everything the writing needs from the boxes and fields is copied into e now, because widgets
    // may be used only on the window's thread.
    report_output::GridExport e;
    e.fileType = cmbFileType->currentText();
    e.heading = report_output::ReportHeading::fromLogin(ReportTitle, Parameter, Parameters);
    e.xDbc = xDbc;
    // The grid is read a part at a time, the window answering; then written
    // on the work's thread.
    // The rows are let go on the work's thread that writes them (or apart,
    // when the reading was cancelled).
    report_output::SnapshotHere snapshot;
    const work::LongWork::Outcome read =
        m_work->runHere([&](work::Progress& p) { snapshot.grid = report_output::snapshotInWork(*g, &p); });
    if (read == work::LongWork::Outcome::Ended)
        return; // the program ends: nothing is told
    if (read == work::LongWork::Outcome::Cancelled) {
        tellCancelled();
        return;
    }
    struct Written {
        QString error, notes;
        bool ok = false;
    };
    // Both lambdas share this result: the work fills it and the callback reads it afterwards.
    // Shared ownership keeps it alive once exportGrid has returned.
    auto written = std::make_shared<Written>();
    m_work->startWithoutDatabase(
        [written, e, snapshot = std::move(snapshot.grid), path](work::Progress& p) {
            written->ok = e.write(
                snapshot, path,
                [&p](const QString& step, qint64 done, qint64 total) { return p.tell(step, done, total); },
                &written->error, &written->notes);
        },
        [this, written, path](work::LongWork::Outcome outcome) {
            // A Cancel that comes after the file is complete does not undo it, so ok decides and
            // the export is told as done.
            if (outcome == work::LongWork::Outcome::Cancelled && !written->ok) {
                tellCancelled();
                return;
            }
            if (!written->ok) {
                Ui::MsgBox(QStringLiteral("The grid could not be exported.\n") + written->error, Ui::Icon::Critical,
                           Ui::Buttons::Ok, QStringLiteral("Error"));
                return;
            }
            Ui::MsgBox(xlsx::withNotes(QStringLiteral("The grid is exported to ") + QDir::toNativeSeparators(path),
                                       written->notes),
                       Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Export"));
            // A desktop with no program for the file (or none at all) says so, and
            // where the workbook is.
            if (openWorkbook() && !openWorkbook()(path))
                Ui::MsgBox(QStringLiteral("No program on this computer opened the workbook. It is saved at ")
                               + QDir::toNativeSeparators(path),
                           Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Export"));
            // This comes last, so the window is still there as parent and background while the
            // messages are shown.
            accept();
        });
}

void frmExport::tellCancelled()
{
    Ui::MsgBox(report_output::exportCancelledText(), Ui::Icon::Information, Ui::Buttons::Ok,
               QStringLiteral("Cancelled"));
}

void registerExportWindows()
{
    WindowRegistry::add<frmExport>("frmExport");
}
