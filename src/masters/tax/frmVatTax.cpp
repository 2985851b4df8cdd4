/*
 * Edits the whole rate table in one grid and writes it back as one replacement. Loading records
 * the stored rates in m_shown and fills the grid; validateEdit then checks a serial before its
 * cell changes, and afterEdit derives the name and IGST after a percent has changed. Deleting
 * takes a row out of the grid only, so the table stays as it is until save. Grid rows count the
 * heading, while the functions of gstmaster count from the first data row, so indexes are shifted
 * between the two.
 */
#include "frmVatTax.h"

#include "GstRateRules.h"

#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/Questions.h"
#include "core/routines/DataChecks.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace gstmaster;

namespace {
// The heading is left out, so index 0 of the result is the first data row of the grid.
QList<Row> gridRows(const Grid& g)
{
    QList<Row> rows;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        rows << g.gridModel()->rowTexts(r);
    return rows;
}
} // namespace

frmVatTax::frmVatTax(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVatTax"));
    setWindowTitle(QStringLiteral("GST Master"));

    grdTax = new Grid(this);
    grdTax->setObjectName(QStringLiteral("grdTax"));
    grdTax->setCols(ColumnCount);
    grdTax->setFixedRows(1);
    grdTax->setRows(1);
    const char* heads[ColumnCount] = {"Sr.\nNo.", "Tax\nName", "SGST\n%", "CGST\n%", "IGST\n%"};
    const int widths[ColumnCount] = {480, 1995, 900, 900, 900};
    for (int c = 0; c < ColumnCount; ++c) {
        grdTax->setTextMatrix(0, c, QString::fromUtf8(heads[c]));
        grdTax->setColWidthTwips(c, widths[c]);
    }
    grdTax->setEditable(true);
    grdTax->setEditMaxLength(12);
    grdTax->setAutoAddRow(true, SrNo);
    grdTax->setTabMovesCells(true);
    connect(grdTax, &Grid::validateEdit, this, &frmVatTax::validateEdit);
    connect(grdTax, &Grid::afterEdit, this, &frmVatTax::afterEdit);
    connect(grdTax, &Grid::keyDown, this,
            [this](int key, Qt::KeyboardModifiers, bool& handled) { keyDown(key, handled); });

    cmdSave = new PushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setAutoDefault(false);
    cmdExit = new PushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grdTax, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    lay->addLayout(buttons);
    resize(420, 320);
}

void frmVatTax::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once; loading again would throw away edits not yet saved.
    if (!m_loaded)
        load();
}

void frmVatTax::load()
{
    m_loaded = true;
    // Cutting back to the heading matters on a repeated load, which would otherwise append the
    // rates to those already there.
    grdTax->setRows(grdTax->fixedRows());
    // The rates as stored, for the save to tell another station's save.
    if (!m_shown.take(CnYear()))
        m_shown.clear();
    // The rows are read after m_shown is taken. A save from elsewhere between the two then leaves
    // m_shown the older one, so the difference can still be noticed.
    QList<Row> rows;
    if (!LoadRates(CnYear(), &rows))
        ClsEntry().GenerateErr(CnYear());
    for (const Row& r : rows)
        grdTax->addRow(r);
}

void frmVatTax::validateEdit(int row, int col, bool& cancel)
{
    if (col != SrNo)
        return;
    // The cell still holds its old value here, so the typed text is passed on its own. With one
    // heading row, grid row 3 is index 2 of the list.
    if (SerialTaken(gridRows(*grdTax), row - grdTax->fixedRows(), grdTax->editText())) {
        Ui::MsgBox(QStringLiteral("Already exist"), Ui::Icon::Information);
        cancel = true;
    }
}

void frmVatTax::afterEdit(int row, int col)
{
    if (col != Sgst && col != Cgst)
        return;
    // The rule works on a copy of the row, and only the two derived cells are written back.
    // Editing SGST to 9 beside a CGST of 9 puts 18.00 into IGST.
    Row r = grdTax->gridModel()->rowTexts(row);
    AfterRateEdit(r, col);
    grdTax->setTextMatrix(row, TaxName, r.value(TaxName));
    grdTax->setTextMatrix(row, Igst, r.value(Igst));
}

void frmVatTax::keyDown(int key, bool& handled)
{
    if (key != Qt::Key_Delete)
        return;
    const int row = grdTax->row();
    // On the heading, or with no data row current, the key stays unhandled.
    if (!grdTax->isDataRow(row))
        return;
    // Marked before the deletion is tried, so the key counts as handled even when the rate is in
    // use or the user declines.
    handled = true;
    deleteRow(row);
}

void frmVatTax::deleteRow(int row)
{
    // A rate whose state percent an item ledger line uses stays.
    const QVariantList sgst{ValDec(grdTax->textMatrix(row, Sgst)).toVariant()};
    // Ledger lines hold the percent and not the serial number, so rates sharing one SGST are in
    // use together.
    if (IsUsedInDocument(QStringLiteral("Iled"), QStringLiteral("Tax_P = ?"), sgst, QStringLiteral("Item Ledger")) ||
        IsUsedInDocument(QStringLiteral("CIled"), QStringLiteral("Tax_P = ?"), sgst,
                         QStringLiteral("Carting Item Ledger")))
        return;
    if (!questions::confirmed(questions::deleteItem()))
        return;
    grdTax->removeRow(row);
}

bool frmVatTax::save()
{
    // A cell still being edited must be finished first, or its text would be missing from the rows
    // read below.
    if (!grdTax->finishEditing())
        return false;
    // A rate typed without a serial is numbered, not dropped.
    QList<Row> rows = gridRows(*grdTax);
    // The rows already carry their new serials; the loop copies them into the grid so that it
    // shows what is saved. After a highest serial of 4, two unnumbered rates become 5 and 6.
    for (int i : NumberUnnumbered(rows))
        grdTax->setTextMatrix(grdTax->fixedRows() + i, SrNo, rows.at(i).value(SrNo));
    if (!m_shown.saveOrTell(
            CnYear(), [&](Connection& c, entry::ErrNumDesc*) { return SaveRates(c, rows); }, [this] { load(); }))
        return false;
    // Told only once the rates are committed.
    Ui::MsgBox(QStringLiteral("Tax saved successfully"), Ui::Icon::Information, Ui::Buttons::Ok,
               QStringLiteral("Done"));
    return true;
}
