#include "frmRepairData.h"

#include "PushButton.h"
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
    txtFileName->setReadOnly(true);
    lblFileName->setBuddy(txtFileName);
    cmdBrowse = new PushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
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
    grid->addLayout(buttons, 1, 0, 1, 3);
    setFixedSize(460, 100);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmRepairData::cmdBrowseClick);
    // "&Repair" does nothing whatever file is chosen.
    connect(cmdExport, &QPushButton::clicked, this, [] {});
    // Escape rejects the dialog, as the cancel button does.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmRepairData::cmdBrowseClick()
{
    // The local databases are SQLite files (.db); older .mdb names are offered too.
    const QString chosen = Ui::getOpenFileName(this, QStringLiteral("Export To"), txtFileName->text(),
                                               QStringLiteral("Microsoft access Format (*.db *.mdb)"));
    if (chosen.isEmpty())
        return; // cancelled: the box stays as it was
    txtFileName->setText(QDir::toNativeSeparators(chosen));
}
