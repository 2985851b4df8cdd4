/*
 * Carries a master record from its boxes to the database and on to whoever opened the window. Save
 * has the derived window validate its fields, collects the column values, writes the row in one
 * transaction, and only then updates the shown id, the local copy and the login state's hand-back
 * values. During validation duplicate() fills m_names, and the save repeats the name check from
 * that list, so validation must come first.
 */
#include "MasterWindow.h"

#include "MasterRows.h"
#include "masters/local/LocalMasters.h"

#include "core/LoginState.h"
#include "core/contracts/WindowRights.h"
#include "core/entry/EntryKeys.h"
#include "core/routines/DataChecks.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kVanished =
    QStringLiteral("Some one has Delete this Record or this Record is in Use or may be Some Problem");
} // namespace

MasterWindow::MasterWindow(QWidget* parent) : EntryWindow(parent) {}

QFormLayout* MasterWindow::formLayout()
{
    if (!m_layout)
        m_layout = new QFormLayout(form());
    return m_layout;
}

void MasterWindow::addRow(const QString& label, QWidget* field)
{
    auto* l = new QLabel(label, form());
    l->setBuddy(field);
    formLayout()->addRow(l, field);
}

bool MasterWindow::blank(QWidget* field, const QString& caption) { return IsBlankField(field, caption); }

bool MasterWindow::duplicate(QLineEdit* field, const QString& column, const QString& caption)
{
    // The record's own row is excluded by its key, so saving it again under the same name is not
    // reported as a duplicate.
    const SqlCond others(connection().dialect().ident(KeyField) + QStringLiteral(" <> ?"),
                         {entry::keyValue(lblID->text(), false)});
    if (entry().CheckDuplicateName(Table, column, field->text(), others, caption, field, Cn))
        return true;
    // Looked for again inside the save, where another station's new row of
    // this moment is seen.
    m_names.append({field, column, caption});
    return false;
}

QVariant MasterWindow::number(const QLineEdit* box) { return ValDec(box->text()).toVariant(); }

QString MasterWindow::trimmed(const QLineEdit* box) { return box->text().trimmed(); }

QVariant MasterWindow::usedValue() const { return entry::keyValue(lblID->text(), false); }

QString MasterWindow::onLineAddName() const { return NameField ? NameField->text() : QString(); }

void MasterWindow::loadRecords()
{
    if (CallFrom == 1) {
        // Opened by another window for one new record: the rights are this
        // window's own, not the opener's.
        const contracts::OpenRecordRequest r = contracts::rightsOfWindow(objectName());
        Module_Id = r.moduleId;
        CanAdd = r.rights.CanAdd;
        CanEdit = r.rights.CanEdit;
        CanDelete = r.rights.CanDelete;
        if (!CanAdd) {
            Ui::MsgBox(QStringLiteral("You are not allowed to add a record in the ") + Caption + QLatin1Char('.'),
                       Ui::Icon::Exclamation, Ui::Buttons::Ok, Caption);
            ls().OnLineAddName.clear();
            // The close is queued so that it runs from the event loop after the opening has
            // unwound, not in the middle of it. The return skips EntryWindow::loadRecords.
            QMetaObject::invokeMethod(this, [this] { closeWindow(); }, Qt::QueuedConnection);
            return;
        }
    }
    EntryWindow::loadRecords();
}

bool MasterWindow::Save()
{
    if (CallFrom == 1 && !CanAdd)
        return false; // told at the opening; the window is closing
    // validate() refills the list through duplicate(); entries left from a refused save would
    // otherwise be checked again.
    m_names.clear();
    if (!validate())
        return false;

    // A new row's key does not come from the label: writeMasterRow ignores this key while adding
    // and returns the one it assigned.
    masters::MasterRow r{Table, KeyField, Mode == Adding, int(ValInt(lblID->text())), {}, {}};
    for (const auto& [column, value] : columnValues())
        r.row.add(column, value);
    // Names go in the same order as m_names, because nameTaken comes back as an index that is then
    // used on m_names: 1 means the second name looked up.
    for (const NameLook& n : m_names)
        r.names.append({n.column, n.field->text()});
    masters::MasterRowWrite w;
    // w lives outside the lambda so that the reason for a refusal can be read after the
    // transaction; the returned w.ok tells saveInTransaction whether the row was written.
    const bool saved = saveInTransaction([&](Connection& cn) {
        w = masters::writeMasterRow(cn, r);
        return w.ok;
    });
    // Told once the save's transaction has ended.
    if (w.nameTaken >= 0)
        entry().TellDuplicate(m_names[w.nameTaken].caption, m_names[w.nameTaken].field);
    if (w.vanished)
        Ui::MsgBox(kVanished, Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Error"));
    if (!saved)
        return false;
    const int key = w.key;

    // Committed: from here on the record is saved whatever follows.
    lblID->setText(QString::number(key));
    writeLocalCopy(key);
    afterCommit(key);
    if (CallFrom == 2 && HandBackOnDrillDown) {
        ls().OnLineAddName = onLineAddName();
        ls().OnLineAddId = key;
    }
    return true;
}

void MasterWindow::writeLocalCopy(int key)
{
    const std::optional<LocalRow> row = localRow(key);
    if (!row)
        return;
    QString why;
    // A failure here is only shown: the row is already committed, and Save still returns true.
    if (!localcopy::WriteLocalRow(row->table, row->keyColumn, key, row->values, &why))
        Ui::MsgBox(localcopy::LocalRowFailedText(why), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   QStringLiteral("Local Copy"));
}

bool MasterWindow::checkBeforeDelete()
{
    const Dialect& d = connection().dialect();
    for (const UsedCheck& u : UsedChecks)
        if (IsUsedInTable(u.table, d.ident(u.column) + QStringLiteral(" = ?"), {usedValue()}, &connection()))
            return false;
    return true;
}

void MasterWindow::onCancel()
{
    // Clears a name left by an earlier save, so a cancelled drill-down does not hand it back.
    if (CallFrom == 2 && HandBackOnDrillDown)
        ls().OnLineAddName.clear();
    EntryWindow::onCancel();
}

void MasterWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && EscapeCancels && !cmdCancel->isHidden()) {
        e->accept();
        onCancel();
        return;
    }
    EntryWindow::keyPressEvent(e);
}
