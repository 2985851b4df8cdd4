/*
 * Sets up the material window on top of MasterWindow. The constructor gives the base its table,
 * key, list query and use checks and builds the boxes. Display() fills the boxes from a row,
 * validate() checks them, and columnValues() and localRow() turn them back into values for the
 * server row and for its copy in Master.db. A new field therefore needs a box, a line in Display()
 * and one in columnValues().
 */
#include "frmIMast.h"

#include "masters/base/MasterFields.h"
#include "masters/tax/GstRates.h"

#include "core/entry/ColumnLimits.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/WindowHandlers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace masters;

frmIMast::frmIMast(QWidget* parent) : MasterWindow(parent)
{
    setObjectName(QStringLiteral("frmIMast"));
    setWindowTitle(QStringLiteral("Item Master"));
    Table = QStringLiteral("ItemMaster");
    KeyField = QStringLiteral("Id");
    Caption = QStringLiteral("Item Master");
    // The Id after the name gives materials of the same name a fixed order.
    ViewQuery = SqlCond(QStringLiteral("SELECT Id, OrderNo, Name, ShortName, GST_P FROM ItemMaster ORDER BY ")
                        + connection().dialect().textOrder(QStringLiteral("Name")) + QStringLiteral(", Id"));
    UsedChecks = {{QStringLiteral("RoyaltyPass"), QStringLiteral("ImId")},
                  {QStringLiteral("SaleIled"), QStringLiteral("ImId")}};

    QWidget* f = form();
    txtName = textBox(f, "txtName", 70, true);
    txtShortName = codeBox(f, "txtShortName", 15, true);
    txtHSNCode = codeBox(f, "txtHSNCode", 30);
    cmbGST_P = comboBox(f, "cmbGST_P");
    txtSGST_P = numberBox(f, "txtSGST_P", 12, Entry::Decimal);
    txtCGST_P = numberBox(f, "txtCGST_P", 12, Entry::Decimal);
    txtOrdNo = numberBox(f, "txtOrdNo", 3, Entry::Whole);
    txtSalesRate = numberBox(f, "txtSalesRate", 12, Entry::Decimal);
    txtUnit = textBox(f, "txtUnit", 8, true);
    NameField = txtName;
    // The column names must be the ones that columnValues() writes these boxes to, or a box would
    // take the limit of another column.
    entry::limitToColumns(Table,
                          {{txtName, "Name"}, {txtShortName, "ShortName"}, {txtHSNCode, "HSNCODE"}, {txtUnit, "Unit"}});
    // The three boxes must exist by now, since their pointers are handed over here.
    gst::LinkGstChoice(this, cmbGST_P, txtSGST_P, txtCGST_P, Cn);

    // A material without a short name takes the first 15 letters of its name.
    handlers::onLeave(this, txtName, [this] {
        // A short name already typed is kept, and nothing is filled in while browsing. "CRUSHED
        // STONE 20 MM" becomes "CRUSHED STONE 2", which fits the 15 given to the box above.
        if (Mode != Browse && txtShortName->text().isEmpty())
            txtShortName->setText(txtName->text().left(15));
    });

    addRow(QStringLiteral("Material Name :"), txtName);
    addRow(QStringLiteral("Short Name :"), txtShortName);
    addRow(QStringLiteral("HSN Code :"), txtHSNCode);
    addRow(QStringLiteral("GST % :"), cmbGST_P);
    addRow(QStringLiteral("SGST % :"), txtSGST_P);
    addRow(QStringLiteral("CGST % :"), txtCGST_P);
    addRow(QStringLiteral("Order No :"), txtOrdNo);
    addRow(QStringLiteral("Sales Rate :"), txtSalesRate);
    addRow(QStringLiteral("Item Unit :"), txtUnit);
}

QWidget* frmIMast::firstField() const { return txtName; }

void frmIMast::fillCombos()
{
    readAtOpening(connection(), gst::GstListRead(cmbGST_P));
}

void frmIMast::afterAdd() { gst::ChooseFirstRate(cmbGST_P, txtSGST_P, txtCGST_P, Cn); }

void frmIMast::Display(Recordset& r)
{
    lblID->setText(r.text(QStringLiteral("Id")));
    txtName->setText(r.text(QStringLiteral("Name")));
    // The last 0 of the pattern makes an order number of zero show as 0 and not as an empty box.
    txtOrdNo->setText(Format(Decimal::fromVariant(r.value(QStringLiteral("OrderNo"))), u"##0"));
    txtShortName->setText(r.text(QStringLiteral("ShortName")));
    txtHSNCode->setText(r.text(QStringLiteral("HSNCODE")));
    // The choice is set before the two percents, so whatever it puts into their boxes is replaced
    // by the values of the row.
    showInCombo(cmbGST_P, FormatAmount(Decimal::fromVariant(r.value(QStringLiteral("GST_P")))));
    // The row's own percents are shown, whatever the rate list says.
    txtSGST_P->setText(FormatAmount(Decimal::fromVariant(r.value(QStringLiteral("SGST_P")))));
    txtCGST_P->setText(FormatAmount(Decimal::fromVariant(r.value(QStringLiteral("CGST_P")))));
    txtSalesRate->setText(FormatAmount(Decimal::fromVariant(r.value(QStringLiteral("SalesRate")))));
    txtUnit->setText(r.text(QStringLiteral("Unit")));
}

bool frmIMast::validate()
{
    // The checks stop at the first fault, so the user gets one message at a time, and the name is
    // looked up for duplicates only when there is one.
    return !blank(txtName, QStringLiteral("Item Name")) &&
           !duplicate(txtName, QStringLiteral("Name"), QStringLiteral("Item Name")) &&
           !blank(cmbGST_P, QStringLiteral("GST %"));
}

MasterWindow::ColumnValues frmIMast::columnValues() const
{
    // Each percent is stored in two columns: SGST also as VAT_P, CGST also as Addi_P. With 9 in
    // the SGST box, both SGST_P and VAT_P get 9. Taking both from one variable keeps the pairs
    // equal.
    const QVariant sgst = number(txtSGST_P);
    const QVariant cgst = number(txtCGST_P);
    // ItemType has no box in this window and is written without a text at every save. The GST
    // percent is parsed back from the text shown in the combo, not from a key behind it.
    return {
        {QStringLiteral("Name"), trimmed(txtName)},
        {QStringLiteral("ShortName"), trimmed(txtShortName)},
        {QStringLiteral("HSNCODE"), trimmed(txtHSNCode)},
        {QStringLiteral("GST_P"), ValDec(cmbGST_P->currentText()).toVariant()},
        {QStringLiteral("SGST_P"), sgst},
        {QStringLiteral("CGST_P"), cgst},
        {QStringLiteral("VAT_P"), sgst},
        {QStringLiteral("Addi_P"), cgst},
        {QStringLiteral("ItemType"), QString()},
        {QStringLiteral("OrderNo"), qlonglong(ValInt(txtOrdNo->text()))},
        {QStringLiteral("SalesRate"), number(txtSalesRate)},
        {QStringLiteral("Unit"), trimmed(txtUnit)},
    };
}

// The values follow the order of the ItemMaster entry in masterCopies(): name, key, unit. The
// server's Id is held locally as Icode, which is the column the old copy is deleted by.
std::optional<MasterWindow::LocalRow> frmIMast::localRow(int key) const
{
    // The texts as typed.
    return LocalRow{QStringLiteral("ItemMaster"), QStringLiteral("Icode"), {txtName->text(), key, txtUnit->text()}};
}
