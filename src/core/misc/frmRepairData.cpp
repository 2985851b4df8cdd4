/*
 * Lets the user pick a database file and has it repaired in place. The path reaches the text box
 * from setFileName or the browse button and is shown there with native separators; the repair
 * button reads it back, converts it and hands it to RepairDatabaseFile. The dialog closes as
 * accepted only after a successful repair.
 */
#include "frmRepairData.h"

#include "PushButton.h"
#include "RepairDatabase.h"
#include "Ui.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmRepairData::frmRepairData(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmRepairData"));
    setWindowTitle(QStringLiteral("Compact & Repair Database"));

    auto* lblFileName = new QLabel(QStringLiteral("File &Name :"), this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    // Typing is barred, so the box holds only what setFileName or the file dialog put there.
    txtFileName->setReadOnly(true);
    // The buddy lets Alt+N, from the label's "&N", move the focus to the box.
    lblFileName->setBuddy(txtFileName);
    cmdBrowse = new PushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    // In a QDialog, push buttons are auto-default unless told otherwise; switched off on all
    // three, so that Enter does not start a repair by accident.
    cmdBrowse->setAutoDefault(false);
    cmdExport = new PushButton(QStringLiteral("&Repair"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setAutoDefault(false);
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblFileName, 0, 0);
    grid->addWidget(txtFileName, 0, 1);
    grid->addWidget(cmdBrowse, 0, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdCancel);
    // The button row spans all three columns of the grid.
    grid->addLayout(buttons, 1, 0, 1, 3);
    setFixedSize(460, 100);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmRepairData::cmdBrowseClick);
    connect(cmdExport, &QPushButton::clicked, this, &frmRepairData::cmdRepairClick);
    // Escape rejects the dialog, as the cancel button does.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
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

// Takes the path without checking it; a missing file is reported by the repair itself.
void frmRepairData::setFileName(const QString& file) { txtFileName->setText(QDir::toNativeSeparators(file)); }

void frmRepairData::cmdRepairClick()
{
    // Reverses the conversion made for display: on Windows C:\\data\\a.db becomes C:/data/a.db
    // again.
    const QString file = QDir::fromNativeSeparators(txtFileName->text());
    if (file.isEmpty()) {
        Ui::MsgBox(QStringLiteral("Choose the database file to repair first."), Ui::Icon::Information);
        return;
    }
    const RepairResult r = RepairDatabaseFile(file);
    if (!r.ok) {
        // Both values go into one arg call, so a path that itself contains "%2" is not substituted
        // a second time. The dialog stays open afterwards for another choice.
        Ui::MsgBox(QStringLiteral("%1 cannot be repaired: %2\r\nIt is left as it was. Restore the database from a "
                                  "backup copy (Utility, Backup Scheduler).")
                       .arg(QDir::toNativeSeparators(file), r.message),
                   Ui::Icon::Exclamation);
        return;
    }
    Ui::MsgBox(QStringLiteral("%1 has been repaired. The damaged file is kept as %2.")
                   .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(r.keptAs)),
               Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Done"));
    accept();
}
