// frmSales: the keys of the item grid. On a cell: Down, Insert and Delete
// for rows, F1 to start typing in the cell, F3 to add a material to the
// master. While a material cell is typed in: the list of every material,
// on the first name that begins with what is typed.
#include "frmSales.h"

#include "core/LoginState.h"
#include "masters/lists/frmNHelp.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

void frmSales::itemKey(int key, bool& handled)
{
    if (Mode == Browse)
        return;
    const int r = grdItem->row();
    const int c = grdItem->col();
    if (key == Qt::Key_Down && r == grdItem->rows() - 1 && !grdItem->textMatrix(r, ColItem).trimmed().isEmpty()) {
        AppendItemRow();
        handled = true;
    } else if (key == Qt::Key_Delete && grdItem->isDataRow(r)) {
        handled = true;
        if (Ui::MsgBox(QStringLiteral("Are you sure you want to delete this item?"), Ui::Icon::Question,
                       Ui::Buttons::YesNo, QStringLiteral("Carefull"), Ui::Answer::No)
            != Ui::Answer::Yes)
            return;
        grdItem->removeRow(r);
        NumberItemRows();
        CalcBillTotals();
    } else if (key == Qt::Key_Insert && grdItem->isDataRow(r)) {
        handled = true;
        grdItem->gridModel()->insertRowAt(r, {});
        NumberItemRows();
        grdItem->setCurrentCell(r, ColItem);
    } else if (key == Qt::Key_F1 && grdItem->isDataRow(r)) {
        // Typing starts in the cell: a blank over a filled cell, a full
        // stop in an empty one (a material cell opens its list).
        handled = true;
        const bool filled = !grdItem->textMatrix(r, c).isEmpty();
        QKeyEvent typed(QEvent::KeyPress, filled ? Qt::Key_Space : Qt::Key_Period, Qt::NoModifier,
                        filled ? QStringLiteral(" ") : QStringLiteral("."));
        const QScopedValueRollback f1(m_f1Typed, true);
        QCoreApplication::sendEvent(grdItem, &typed);
    } else if (key == Qt::Key_F3 && c == ColItem && grdItem->isDataRow(r)) {
        handled = true;
        addMaterialOnLine(r);
    }
}

void frmSales::itemEditKey(const QString& text, bool& handled)
{
    if (Mode == Browse || grdItem->editCol() != ColItem || text.isEmpty() || !text.at(0).isPrint())
        return;
    handled = true;
    // What the cell would hold with the key typed is the list's search
    // text; F1's own character is not searched for.
    QString typed;
    if (!m_f1Typed) {
        if (auto* box = qobject_cast<QLineEdit*>(grdItem->editorWidget())) {
            box->insert(text);
            typed = box->text();
        }
    }
    lookUpMaterial(grdItem->editRow(), typed);
}

void frmSales::lookUpMaterial(int row, const QString& typed)
{
    const QWidget* main = window();
    const double tpp = 1440.0 / std::max(logicalDpiY(), 1);
    QPointer<frmNHelp> help = new frmNHelp(this);
    help->Qry = SqlCond(QStringLiteral("Select Name From ItemMaster Order by Name"));
    help->KeyString = typed;
    help->frmtop = main->frameGeometry().top() * tpp + 1500;
    help->frmleft = main->frameGeometry().width() * tpp - 5000;
    help->frmHeight = QStringLiteral("9000");
    ls().HelpSelectedValue.clear();
    Ui::showModal(help);
    if (help)
        delete help.data();
    const QString chosen = ls().HelpSelectedValue;

    grdItem->setFocus();
    if (chosen.isEmpty()) {
        grdItem->cancelEditing(); // the cell keeps what it held
    } else if (grdItem->isEditing()) {
        grdItem->setEditText(chosen);
        grdItem->finishEditing(); // the material's unit and rate follow
    } else if (grdItem->isDataRow(row)) {
        grdItem->setTextMatrix(row, ColItem, chosen);
        itemEdited(row, ColItem);
    }
    // On to the quantity, unless the edit left the grid.
    if (grdItem->hasFocus() && grdItem->isDataRow(row)) {
        grdItem->setCurrentCell(row, ColItem);
        MoveToNextItemCell();
    }
}

void frmSales::addMaterialOnLine(int row)
{
    CallFrom = 1;
    entry().OnLineAddFromGrid(QStringLiteral("frmIMast"), grdItem);
    const bool added = !ls().OnLineAddName.isEmpty();
    CallFrom = 0;
    if (added) {
        itemEdited(row, ColItem);
        return;
    }
    grdItem->setFocus();
    MoveToNextItemCell();
}

// A material cell edited to nothing while the last row has no material
// leaves the grid as Tab does, which drops the empty rows.
void frmSales::leaveIfLastRowEmpty()
{
    const int last = grdItem->rows() - 1;
    if (grdItem->col() != ColItem || !grdItem->isDataRow(last)
        || !grdItem->textMatrix(last, ColItem).trimmed().isEmpty())
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(grdItem, &tab);
}
