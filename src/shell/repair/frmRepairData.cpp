/*
 * Runs a database repair in a worker thread and shows its progress and outcome in a dialog.
 * cmdRepairClick starts the thread; its reports and its end come back as queued calls, so showStep
 * and workerDone touch the widgets in the window's own thread. A non-null m_worker marks a repair
 * as running, and the atomic m_cancel carries the wish to stop across to the worker. The worker
 * writes m_result, which the window reads only after waiting for the thread. The original file is
 * replaced in workerDone, once the cancel flag has been looked at a last time.
 */
#include "frmRepairData.h"

#include "RepairDatabase.h"
#include "platform/ProgramEnd.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

frmRepairData::frmRepairData(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmRepairData"));
    setWindowTitle(QStringLiteral("Compact & Repair Database"));

    auto* lblFileName = new QLabel(QStringLiteral("File &Name :"), this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setReadOnly(true);
    lblFileName->setBuddy(txtFileName);
    cmdBrowse = new PushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    // No button is an automatic default, so Enter in the dialog does not press one by accident.
    cmdBrowse->setAutoDefault(false);
    cmdExport = new PushButton(QStringLiteral("&Repair"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setAutoDefault(false);
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    prgRepair = new QProgressBar(this);
    prgRepair->setObjectName(QStringLiteral("prgRepair"));
    prgRepair->setRange(0, 100);
    prgRepair->setValue(0);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblFileName, 0, 0);
    grid->addWidget(txtFileName, 0, 1);
    grid->addWidget(cmdBrowse, 0, 2);
    grid->addWidget(lblProgress, 1, 0, 1, 3);
    grid->addWidget(prgRepair, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    setFixedSize(460, 150);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmRepairData::cmdBrowseClick);
    connect(cmdExport, &QPushButton::clicked, this, &frmRepairData::cmdRepairClick);
    // Escape rejects the dialog, as the cancel button does; while a repair
    // runs both cancel it.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A plain Escape is turned into a click so that reject() runs with cmdCancel as its sender and the
// window stays open. QDialog's own handling would call reject() directly, which counts there as
// closing the window.
void frmRepairData::keyPressEvent(QKeyEvent* e)
{
    // As in every window that works, Escape answers as Cancel's click does.
    if (m_worker && e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        // After the first cancel the button is disabled; Escape is still swallowed here, so it
        // cannot reach QDialog and turn the cancel into a close.
        if (cmdCancel->isEnabled())
            cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The worker uses this object's members, so the thread must have ended before they go. The copy is
// removed here because workerDone, which would have dealt with it, no longer runs.
frmRepairData::~frmRepairData()
{
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
        delete m_worker;
        QFile::remove(m_copy);
    }
}

void frmRepairData::cmdBrowseClick()
{
    // The local databases are SQLite files.
    const QString chosen = Ui::getOpenFileName(this, QStringLiteral("Export To"), txtFileName->text(),
                                               QStringLiteral("SQLite Database Files (*.db *.sqlite)"));
    if (chosen.isEmpty())
        return; // cancelled: the box stays as it was
    txtFileName->setText(QDir::toNativeSeparators(chosen));
}

void frmRepairData::setFileName(const QString& file) { txtFileName->setText(QDir::toNativeSeparators(file)); }

namespace {
QString stepText(RepairStep step, const QString& file)
{
    switch (step) {
    case RepairStep::Check: return QStringLiteral("Step 1 of 3: checking %1").arg(file);
    case RepairStep::Copy: return QStringLiteral("Step 2 of 3: copying %1").arg(file);
    case RepairStep::CheckCopy: return QStringLiteral("Step 3 of 3: checking the repaired copy of %1").arg(file);
    }
    return {};
}

// Where each step's share of the bar begins: the checks read every page,
// the copy reads and writes them.
int stepStart(RepairStep step)
{
    switch (step) {
    case RepairStep::Check: return 0;
    case RepairStep::Copy: return 40;
    case RepairStep::CheckCopy: return 75;
    }
    return 0;
}
// The shares fill the gaps between the starts: check 0 to 40, copy 40 to 75, check of the copy 75
// to 100. Changing a start means changing the share before it.
int stepShare(RepairStep step) { return step == RepairStep::CheckCopy ? 25 : step == RepairStep::Copy ? 35 : 40; }
} // namespace

void frmRepairData::cmdRepairClick()
{
    if (m_worker || platform::programEnding())
        return; // one repair at a time, none once the program's end has begun
    const QString file = QDir::fromNativeSeparators(txtFileName->text());
    if (file.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Choose the database file to repair first."), Ui::Icon::Information);
        return;
    }
    m_file = file;
    m_copy = RepairedCopyName(file);
    // The flag and the result of an earlier repair must be cleared before the thread starts, or
    // the new one would stop at once.
    m_cancel = false;
    m_result = {};
    cmdExport->setEnabled(false);
    cmdBrowse->setEnabled(false);
    showStep(RepairStep::Check, 0);
    // The thread works on m_file and m_copy, which stay unchanged while it runs: the m_worker test
    // above keeps a second start from overwriting them.
    m_worker = QThread::create([this] {
        RepairProgress progress;
        progress.cancel = &m_cancel;
        progress.report = [this](RepairStep step, int percent) {
            // Widgets may be used only from the window's thread, so the report is queued to it
            // with its values copied.
            QMetaObject::invokeMethod(this, [this, step, percent] { showStep(step, percent); }, Qt::QueuedConnection);
        };
        m_result = RepairDatabase(m_file, m_copy, progress);
    });
    connect(m_worker, &QThread::finished, this, &frmRepairData::workerDone, Qt::QueuedConnection);
    m_worker->start();
}

void frmRepairData::showStep(RepairStep step, int percent)
{
    // The zero is let through because cmdRepairClick shows the first step before m_worker is set.
    if (!m_worker && percent > 0)
        return; // a late word of a repair that has ended
    // Reports already queued when the repair is cancelled must not put the step's text back.
    if (m_cancel) {
        lblProgress->setText(QStringLiteral("Cancelling the repair of %1 ...").arg(QDir::toNativeSeparators(m_file)));
        return;
    }
    lblProgress->setText(stepText(step, QDir::toNativeSeparators(m_file)));
    // Halfway through the copy this gives 40 + 35 * 50 / 100 = 57, the division dropping the
    // fraction.
    prgRepair->setValue(stepStart(step) + stepShare(step) * percent / 100);
}

// With a repair running this only asks it to stop and returns; the dialog stays visible until
// workerDone has cleaned up.
void frmRepairData::reject()
{
    if (!m_worker) {
        QDialog::reject();
        return;
    }
    m_cancel = true;
    // sender() is cmdCancel when its click led here and null when the window's close called
    // reject() directly. Closing the window after a click on Cancel therefore still sets the flag.
    m_closeWhenStopped = !sender(); // the window's close closes it once stopped
    cmdCancel->setEnabled(false);
    lblProgress->setText(QStringLiteral("Cancelling the repair of %1 ...").arg(QDir::toNativeSeparators(m_file)));
}

void frmRepairData::workerDone()
{
    if (!m_worker)
        return;
    // finished is emitted shortly before the thread has really ended, and deleting a QThread that
    // still runs aborts the program. The wait also makes m_result complete for reading below.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    cmdExport->setEnabled(true);
    cmdBrowse->setEnabled(true);
    cmdCancel->setEnabled(true);
    const QString file = m_file;
    const QString shown = QDir::toNativeSeparators(file);
    RepairResult r = m_result;
    // Cancel pressed while the last step ended still counts: nothing has
    // been replaced yet.
    if (m_cancel || r.cancelled) {
        // A repair that finished just before the cancel has left its copy and perhaps a log; where
        // there is none, the removal does nothing.
        QFile::remove(m_copy);
        QFile::remove(m_copy + QStringLiteral(".log"));
        prgRepair->setValue(0);
        lblProgress->setText(QStringLiteral("The repair was cancelled."));
        Ui::MsgBox(QStringLiteral("The repair was cancelled. %1 is left as it was.").arg(shown), Ui::Icon::Information);
        emit repairEnded();
        if (m_closeWhenStopped)
            QDialog::reject();
        return;
    }
    if (r.ok) {
        lblProgress->setText(QStringLiteral("Replacing %1").arg(shown));
        // The outcome of the replacement takes the place of r, so a failure to swap the files is
        // told by the same message as a failed repair.
        r = ReplaceWithRepaired(file, m_copy, r);
    }
    if (!r.ok) {
        prgRepair->setValue(0);
        lblProgress->clear();
        Ui::MsgBox(QStringLiteral("%1 cannot be repaired: %2\r\nIt is left as it was. Restore the database from a "
                                  "backup copy (Utility, Backup Scheduler).")
                       .arg(shown, r.message),
                   Ui::Icon::Exclamation);
        emit repairEnded();
        return;
    }
    prgRepair->setValue(100);
    lblProgress->setText(QStringLiteral("%1 has been repaired.").arg(shown));
    Ui::MsgBox(QStringLiteral("%1 has been repaired. The damaged file is kept as %2.")
                   .arg(shown, QDir::toNativeSeparators(r.keptAs)),
               Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Done"));
    emit repairEnded();
    accept();
}
