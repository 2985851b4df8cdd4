// ClsEntry: the modes of an entry window (browse, add, edit), the field
// enabling that goes with them, and the window's position.
#include "ClsEntry.h"

#include "EntryControls.h"
#include "EntryKeys.h"
#include "EntryWindow.h"
#include "WaitCursor.h"
#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Rights.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

using entry::ControlKind;

namespace {

QString modeCaption(const QString& cpt, int cmd)
{
    if (cmd == 1)
        return cpt + QStringLiteral(" - [ Add Mode ]");
    if (cmd == 2)
        return cpt + QStringLiteral(" - [ Edit Mode ]");
    return cpt;
}

// Save and Cancel show in add and edit mode, every other button in browse mode.
void switchButton(QWidget* b, bool onOff, bool focusAdd, QWidget& frm)
{
    const QString name = b->objectName();
    if (name == QLatin1String("cmdSave") || name == QLatin1String("cmdCancel")) {
        b->setVisible(onOff);
        return;
    }
    b->setVisible(!onOff);
    if (focusAdd && !onOff && name == QLatin1String("cmdAdd") && frm.isVisible() && b->isEnabled())
        b->setFocus();
}

// An entry grid keeps only its heading rows; a list view loses its items.
void emptyItemView(QAbstractItemView* v)
{
    if (auto* g = qobject_cast<Grid*>(v))
        g->setRows(g->fixedRows());
    else if (auto* t = qobject_cast<QTableWidget*>(v))
        t->setRowCount(0);
    else if (auto* tw = qobject_cast<QTreeWidget*>(v))
        tw->clear();
    else if (v->model())
        v->model()->removeRows(0, v->model()->rowCount());
}

// The add, edit and delete flags of the user's rights row for a module, read
// on CnMain; false when there is no row. A user removed since the login has
// no right at all.
bool readRights(int moduleId, bool* add, bool* edit, bool* del)
{
    Connection& cn = CnMain();
    if (!cn.ensureOpen())
        return false;
    UserRights r;
    if (!ReadUserRightsRow(cn, moduleId, &r) && LoginUserStands(cn))
        return false;
    *add = r.CanAdd;
    *edit = r.CanEdit;
    *del = r.CanDelete;
    return true;
}

enum class FieldSwitch { Lock, Disable };

// The mode switch of FieldEnabled (fields locked in browse mode, Add takes
// the focus) and of oFieldEnabled (fields disabled instead).
void switchMode(QWidget& frm, bool onOff, int cmd, const QString& cpt, FieldSwitch how)
{
    const bool lock = how == FieldSwitch::Lock;
    for (QWidget* w : entry::windowControls(&frm)) {
        switch (entry::controlKind(w)) {
        case ControlKind::Button:
            switchButton(w, onOff, lock, frm);
            break;
        case ControlKind::EntryGrid:
            entry::setLocked(w, !onOff);
            break;
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
            if (lock) {
                entry::setLocked(w, !onOff);
            } else {
                // A field locked by the other switch would stay unwritable.
                entry::setLocked(w, false);
                w->setEnabled(onOff);
            }
            break;
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::DateBox:
            w->setEnabled(onOff);
            break;
        default:
            break;
        }
    }
    frm.setWindowTitle(modeCaption(cpt, cmd));
}

} // namespace

void ClsEntry::AddEditClick(EntryWindow& frm, int& VarCmd, int SetCmd, QWidget* ObjFocus, const QString& Cpt) const
{
    VarCmd = SetCmd;
    if (SetCmd == 1)
        IniText(frm);
    FieldEnabled(frm, true, SetCmd, Cpt);
    if (ObjFocus)
        ObjFocus->setFocus();
}

void ClsEntry::IniText(QWidget& frm) const
{
    for (QWidget* w : entry::windowControls(&frm)) {
        switch (entry::controlKind(w)) {
        case ControlKind::TextBox:
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->clear();
            else if (auto* t = qobject_cast<QTextEdit*>(w))
                t->clear();
            else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
                p->clear();
            else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
                s->clear();
            break;
        case ControlKind::ComboBox: {
            auto* c = static_cast<QComboBox*>(w);
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->clearEditText();
            break;
        }
        case ControlKind::CheckBox:
            static_cast<QCheckBox*>(w)->setCheckState(Qt::Unchecked);
            break;
        case ControlKind::ListView:
        case ControlKind::EntryGrid:
            emptyItemView(static_cast<QAbstractItemView*>(w));
            break;
        default:
            break;
        }
    }
}

void ClsEntry::FieldEnabled(QWidget& frm, bool OnOff, int Cmd, const QString& Cpt) const
{
    switchMode(frm, OnOff, Cmd, Cpt, FieldSwitch::Lock);
}

void ClsEntry::oFieldEnabled(QWidget& frm, bool OnOff, int Cmd, const QString& Cpt) const
{
    switchMode(frm, OnOff, Cmd, Cpt, FieldSwitch::Disable);
}

void ClsEntry::AfterSaveCncl(const SqlCond& Fltr, const QString& tbl, const QString& IdFld, EntryWindow& frm,
                             const QString& Evt, int& Cmd, const QString& Cpt, Recordset& rs, bool IdIsDate,
                             Connection* Cn, int mId, const QSqlRecord* written) const
{
    Q_UNUSED(Evt) // save and cancel read the same record
    rs = Recordset();
    Connection& cn = entry::connOrYear(Cn);
    const Dialect& d = cn.dialect();
    const QString table = d.ident(tbl);
    const QString key = d.ident(IdFld);
    const auto recordOf = [&](const QVariant& id) {
        const SqlCond where = Fltr && SqlCond(key + QStringLiteral(" = ?"), {id});
        return SqlCond(QStringLiteral("SELECT * FROM ") + table + where.where() + entry::orderTop1(cn, key, false),
                       where.values);
    };
    if (Cmd == 1 && written && !written->isEmpty()) {
        // After an add whose insert handed its row back: that row, as stored.
        rs.hold(cn, recordOf(written->value(IdFld)), *written);
    } else if (!rs.open(cn, Cmd == 1 ? entry::newestRecord(cn, tbl, IdFld, Fltr) // after an add: the newest record
                                     : recordOf(entry::keyValue(frm.lblID->text(), IdIsDate)))) { // an edit: as stored
        GenerateErr(cn);
    }

    const QList<QPushButton*> browse{frm.cmdEdit, frm.cmdFirst, frm.cmdLast, frm.cmdPrev,
                                     frm.cmdNext, frm.cmdDelete, frm.cmdView};
    for (QPushButton* b : browse)
        b->setEnabled(true);
    Cmd = 0;
    const bool shown = !rs.eof();
    if (shown) {
        frm.showRecord(rs);
    } else {
        for (QPushButton* b : browse)
            b->setEnabled(false);
        IniText(frm);
        frm.lblID->clear();
    }

    // Rights: the module's row when there is one, else the window's own.
    // Edit and Delete need a record to work on.
    bool add = frm.cmdAdd->isEnabled();
    bool edit = frm.CanEdit;
    bool del = frm.CanDelete;
    if (mId > 0)
        readRights(mId, &add, &edit, &del);
    frm.cmdAdd->setEnabled(add);
    frm.cmdEdit->setEnabled(edit && shown);
    frm.cmdDelete->setEnabled(del && shown);

    FieldEnabled(frm, false, 0, Cpt);
}

void ClsEntry::SetCenter(QWidget& frm) const
{
    QMainWindow* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m != frm.window()) {
            main = m;
            if (m->isVisible())
                break;
        }
    }
    // A window inside the main window's MDI area is centred in that area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frm.parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            const QSize inner = area->viewport()->size();
            sub->move((inner.width() - sub->width()) / 2, (inner.height() - sub->height()) / 2);
        }
        return;
    }
    QRect inner;
    if (main) {
        QWidget* client = main->centralWidget() ? main->centralWidget() : main;
        inner = QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
    } else if (QScreen* s = frm.screen()) {
        inner = s->availableGeometry();
    } else {
        return;
    }
    const QSize size = frm.frameGeometry().size();
    frm.move(inner.left() + (inner.width() - size.width()) / 2, inner.top() + (inner.height() - size.height()) / 2);
}
