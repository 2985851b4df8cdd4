#include "NameMasterWindow.h"

#include "masters/base/MasterFields.h"

#include "core/routines/DataChecks.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QLineEdit>

NameMasterWindow::NameMasterWindow(const char* name, const QString& table, const QString& caption,
                                   const QString& label, const QString& blankCaption, QWidget* parent)
    : MasterWindow(parent), m_blankCaption(blankCaption)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    Table = table;
    KeyField = QStringLiteral("Id");
    Caption = caption;
    UseMoveRecordN = true;
    // Kept as typed (not trimmed), in capitals.
    txtName = masters::textBox(form(), "txtName", 30, true);
    NameField = txtName;
    addRow(label, txtName);
}

QWidget* NameMasterWindow::firstField() const { return txtName; }

void NameMasterWindow::loadRecords()
{
    if (CallFrom > 1) {
        whenOpened([this] { onAdd(); }); // the new record on the lists read
        return;
    }
    MasterWindow::loadRecords();
}

bool NameMasterWindow::validate()
{
    if (blank(txtName, m_blankCaption))
        return false;
    // Offline only the local masters are open; a row saved there alone would
    // be lost at the next login.
    if (!connection().isOpen()) {
        Ui::MsgBox(NoInternetMessage(), Ui::Icon::Information);
        return false;
    }
    return true;
}
