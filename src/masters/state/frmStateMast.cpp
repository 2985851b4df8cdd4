/*
 * Edits states and their codes, and carries a saved code over to the parties. Parties hold the
 * state's name and code as their own columns, not a key to this table, so after each commit the
 * code is copied to the parties with the same state name. The match uses the trimmed name, just as
 * columnValues stores it.
 */
#include "frmStateMast.h"

#include "core/entry/ColumnLimits.h"
#include "masters/base/MasterFields.h"

#include "platform/Connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace masters;

frmStateMast::frmStateMast(QWidget* parent) : MasterWindow(parent)
{
    setObjectName(QStringLiteral("frmStateMast"));
    setWindowTitle(QStringLiteral("State Master"));
    // A fixed-size dialog without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Table = QStringLiteral("StateMast");
    KeyField = QStringLiteral("ID");
    Caption = QStringLiteral("State Master");
    ViewQuery = SqlCond(QStringLiteral("SELECT ID, Name, StateNo AS StateCode FROM StateMast ORDER BY ")
                        + connection().dialect().textOrder(QStringLiteral("Name")) + QStringLiteral(", ID"));
    UseMoveRecordN = true;
    EscapeCancels = true;
    cmdFirst->setText(QStringLiteral("&Top"));

    txtStateName = textBox(form(), "txtStateName", 30, true);
    txtStateNo = codeBox(form(), "txtStateNo", 10, true);
    NameField = txtStateName;
    entry::limitToColumns(Table, {{txtStateName, "Name"}, {txtStateNo, "StateNo"}});
    addRow(QStringLiteral("State Name :"), txtStateName);
    addRow(QStringLiteral("State Code :"), txtStateNo);
}

QWidget* frmStateMast::firstField() const { return txtStateName; }

void frmStateMast::Display(Recordset& r)
{
    lblID->setText(r.text(QStringLiteral("Id")));
    txtStateName->setText(r.text(QStringLiteral("Name")));
    txtStateNo->setText(r.text(QStringLiteral("StateNo")));
}

bool frmStateMast::validate()
{
    // No duplicate check on the name or the code.
    return !blank(txtStateName, QStringLiteral("State Name"));
}

MasterWindow::ColumnValues frmStateMast::columnValues() const
{
    // Trimmed in the same way as in afterCommit; if the two differed, parties would be matched by
    // a name other than the stored one.
    return {{QStringLiteral("Name"), trimmed(txtStateName)}, {QStringLiteral("StateNo"), trimmed(txtStateNo)}};
}

// Runs when the state is already committed, so a failure here is reported but does not undo the
// saved state. Parties are matched by the name as it now stands; those stored under another name
// keep their code.
void frmStateMast::afterCommit(int)
{
    // Every party stored with the saved state name takes the saved code (the
    // name and code as saved, so blanks typed around them change nothing).
    Connection& cn = connection();
    if (!cn.exec(QStringLiteral("UPDATE PartyMaster SET StateNo = ? WHERE ") +
                     cn.dialect().ciEquals(QStringLiteral("StateName")),
                 {trimmed(txtStateNo), trimmed(txtStateName)}))
        entry().GenerateErr(cn);
}
