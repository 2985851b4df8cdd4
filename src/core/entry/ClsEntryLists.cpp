// ClsEntry: filling combo and list boxes, on-line add of a master record from
// a combo box or a grid cell, and the record list of the View button.
#include "ClsEntry.h"

#include "EntryKeys.h"
#include "EntryWindow.h"
#include "RecordList.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <vector>

namespace {

// Runs the query, makes an entry of every row with make(text of column 0,
// row) and fills the boxes (putEntries). Every row is read before the boxes
// change: a change handler never runs in the middle of the read. False after
// the database's message when the query fails (the boxes are emptied).
template <class MakeEntry>
bool fillFrom(const ClsEntry& e, const SqlCond& query, Connection* cnArg, ListRef cmb, QComboBox* cmb1, MakeEntry make)
{
    Connection& cn = entry::connOrYear(cnArg);
    std::vector<ListEntry> entries;
    const bool ok = cn.forEachRow(query.sql, query.values, [&](const QSqlQuery& q) {
        entries.push_back(make(ValueText(q.value(0)), q));
        return true;
    });
    if (!ok) {
        putEntries(cmb, cmb1, {});
        e.GenerateErr(cn);
        return false;
    }
    putEntries(cmb, cmb1, entries);
    return true;
}

QVariant fieldValue(const QSqlQuery& q, const QString& field)
{
    const int i = q.record().indexOf(field); // without regard to case
    Q_ASSERT_X(i >= 0, "ClsEntry", "the key column is not in the list query");
    return i >= 0 ? q.value(i) : QVariant();
}

// Opens a master window of the registry for one new record and waits for it.
// False when the window is not available (the registry said so).
bool runMasterForAdd(const QString& frmName, QWidget* parent)
{
    ls().OnLineAddName.clear();
    ls().OnLineAddId = -1;
    QPointer<QWidget> w = WindowRegistry::create(frmName, parent ? parent->window() : nullptr);
    if (!w)
        return false;
    w->setProperty("CallFrom", 1);
    Ui::showModal(w);
    if (w) {
        w->setProperty("CallFrom", 0);
        delete w.data();
    }
    return true;
}

} // namespace

bool ClsEntry::FillCombo(ListRef Cmb, const SqlCond& SQry, bool FillId, const QString& IdFld, QComboBox* Cmb1,
                         Connection* Cn) const
{
    return fillFrom(*this, SQry, Cn, Cmb, Cmb1, [&](const QString& text, const QSqlQuery& q) {
        return ListEntry{text, text, FillId ? fieldValue(q, IdFld) : QVariant()};
    });
}

bool ClsEntry::NFillCombo(ListRef Cmb, const SqlCond& SQry, bool FillId, const QString& IdFld, const QString& IdFld1,
                          QComboBox* Cmb1, Connection* Cn) const
{
    return fillFrom(*this, SQry, Cn, Cmb, Cmb1, [&](const QString& text, const QSqlQuery& q) {
        // Both keys kept apart, so that 12 and 3 never read as 1 and 23.
        const QVariant data = FillId ? QVariant(QVariantList{fieldValue(q, IdFld), fieldValue(q, IdFld1)}) : QVariant();
        return ListEntry{text.leftJustified(30, QLatin1Char(' ')) + QLatin1Char('|') + ValueText(q.value(1)), text, data};
    });
}

bool ClsEntry::mFillCombo(ListRef Cmb, const SqlCond& SQry, const QString& IdFld, QComboBox* Cmb1,
                          Connection* Cn) const
{
    return fillFrom(*this, SQry, Cn, Cmb, Cmb1, [&](const QString& text, const QSqlQuery& q) {
        return ListEntry{text, text, QVariant(), qMax(0, fieldValue(q, IdFld).toInt())};
    });
}

void ClsEntry::OnLineAdd(const QString& frmName, QComboBox* Cmb, Recordset* rs) const
{
    if (!runMasterForAdd(frmName, Cmb) || ls().OnLineAddName.isEmpty() || !Cmb)
        return;
    if (rs)
        rs->requery();
    const QString name = ls().OnLineAddName;
    Cmb->addItem(name);
    if (ls().OnLineAddId != -1)
        Cmb->setItemData(Cmb->count() - 1, ls().OnLineAddId);
    // The completion selects the first entry that begins with the name.
    if (Cmb->isEditable()) {
        Cmb->setEditText(name);
        int key = 0;
        ComboAutoComplete(Cmb, key, true);
    } else {
        Cmb->setCurrentIndex(Cmb->findText(name, Qt::MatchStartsWith));
    }
}

void ClsEntry::OnLineAddFromGrid(const QString& frmName, QAbstractItemView* grd, Recordset* rs, QWidget* gfrm) const
{
    if (!runMasterForAdd(frmName, gfrm ? gfrm : grd) || ls().OnLineAddName.isEmpty())
        return;
    if (rs)
        rs->requery();
    QAbstractItemView* target = gfrm ? gfrm->findChild<QAbstractItemView*>(QStringLiteral("grdItem")) : grd;
    if (auto* g = qobject_cast<Grid*>(target)) {
        if (g->row() >= 0 && g->col() >= 0)
            g->setTextMatrix(g->row(), g->col(), ls().OnLineAddName);
        return;
    }
    if (!target || !target->model())
        return;
    const QModelIndex cell = target->currentIndex();
    if (cell.isValid())
        target->model()->setData(cell, ls().OnLineAddName);
}

void ClsEntry::CallMaster(QComboBox* Cmb, const QString& frmMaster, const QString& Msg) const
{
    if (!Cmb)
        return;
    const QString text = Cmb->currentText();
    const int i = Cmb->currentIndex();
    if ((i >= 0 && Cmb->itemText(i) == text) || text.trimmed().isEmpty())
        return;
    if (Ui::MsgBox(Msg, Ui::Icon::Question, Ui::Buttons::YesNo, QStringLiteral("New Value")) != Ui::Answer::Yes) {
        Cmb->setCurrentIndex(-1);
        if (Cmb->isEditable())
            Cmb->clearEditText();
        Cmb->setFocus();
        return;
    }
    OnLineAdd(frmMaster, Cmb, nullptr);
}

void ClsEntry::GetView(EntryWindow& frm, const QString& IdFld, const SqlCond& StrQry, const QString& tblNm,
                       int SortKey, bool ShowReturnFld, const QString& Caption) const
{
    if (!frm.cmdView->isEnabled())
        return;
    const QString name = recordListWindowName();
    QPointer<QWidget> w = WindowRegistry::create(name, &frm);
    if (!w)
        return;
    auto* list = dynamic_cast<RecordListWindow*>(w.data());
    if (!list) {
        delete w.data();
        Ui::MsgBox(WindowRegistry::notAvailableText(), Ui::Icon::Information);
        return;
    }
    Connection& cn = frm.connection();
    RecordListRequest req;
    req.Qry = StrQry;
    req.Cn = &cn;
    req.ReturnField = IdFld;
    req.ShowReturnField = ShowReturnFld;
    req.IntSortKey = SortKey;
    req.Caption = Caption;
    ls().ViewSelectedId.clear();
    list->setRecordList(req);
    Ui::showModal(w);
    if (w)
        delete w.data();

    const QString chosen = ls().ViewSelectedId;
    if (chosen.isEmpty())
        return;
    const Dialect& d = cn.dialect();
    Recordset r;
    if (!r.open(cn, SqlCond(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.ident(tblNm), d.ident(IdFld)),
                            {entry::keyValue(chosen, frm.KeyIsDate)}))) {
        GenerateErr(cn);
        return;
    }
    if (r.eof())
        return;
    frm.showRecord(r);
    frm.rs = std::move(r);
}
