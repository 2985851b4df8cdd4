/*
 * Shows, edits and saves the records of one tax type table. The base constructor sets the table,
 * the view query and the shared fields; each derived constructor adds its own fields and then
 * calls addFlagRows. Display and columnValues handle the shared columns and pass the others to
 * displayRates and rateValues, so a column added on one side needs its counterpart on the other.
 * Loading first makes sure of the fixed row, and adding proposes a Type number.
 */
#include "TaxTypeWindow.h"

#include "GstRates.h"
#include "masters/base/MasterFields.h"

#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/NextNumber.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/WindowHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

using namespace masters;

TaxTypeWindow::TaxTypeWindow(const char* name, const QString& table, const QString& caption,
                             const QString& fixedRow, int nameLength, QWidget* parent)
    : MasterWindow(parent), m_fixedRow(fixedRow)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    Table = table;
    KeyField = QStringLiteral("ID");
    Caption = caption;
    // Descriptions may repeat, since validate does not compare them with other rows, so ID settles
    // the order among equal ones.
    ViewQuery = SqlCond(QStringLiteral("SELECT ID, Type, Tname, stp, Cstp, form FROM %1 ORDER BY %2, ID")
                            .arg(table, connection().dialect().textOrder(QStringLiteral("Tname"))));
    ViewCaption = caption;
    UseMoveRecordN = true;

    txtType = numberBox(form(), "txtType", 2, Entry::Whole);
    txtTname = textBox(form(), "txtTname", nameLength);
    chkVatYN = checkBox(form(), "chkVatYN", QStringLiteral("GST"));
    chkCstYN = checkBox(form(), "chkCstYN", QStringLiteral("IGST"));
    NameField = txtTname;
    addRow(QStringLiteral("Tax Type"), txtType);
    addRow(QStringLiteral("Tax Description"), txtTname);
}

// The two check boxes are created in the base constructor but placed from the derived one, because
// its own rows have to come before them.
void TaxTypeWindow::addFlagRows()
{
    addRow(QString(), chkVatYN);
    addRow(QString(), chkCstYN);
}

QWidget* TaxTypeWindow::firstField() const { return txtType; }

// Looks the row up by its name, ignoring case, and inserts it only when the query worked and found
// nothing. After a failed query the row may well exist, so that case goes straight to the error
// report and returns false.
bool TaxTypeWindow::ensureFixedRow()
{
    Connection& cn = connection();
    const Dialect& d = cn.dialect();
    bool ok = false;
    const QVariant found = cn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2%3")
                                         .arg(Table, d.ciEquals(QStringLiteral("Tname")), d.limit(1)),
                                     {m_fixedRow}, &ok);
    if (ok && found.isValid())
        return true;
    if (ok) {
        // The number handed to the lambda becomes both ID and Type, so the fixed row starts with a
        // type number equal to its key. Both flags start at 0.
        const NextNumberInsert r = InsertWithNextNumber(cn, Table, KeyField, [&](int k) {
            return cn.exec(QStringLiteral("INSERT INTO %1 (ID, %2, Tname, vatyn, cstyn) VALUES (?, ?, ?, 0, 0)")
                               .arg(Table, d.ident(QStringLiteral("Type"))),
                           {k, k, m_fixedRow});
        });
        ok = r.ok;
    }
    if (!ok)
        entry().GenerateErr(cn);
    return ok;
}

void TaxTypeWindow::loadRecords()
{
    // This runs before the base class loads, so that a row just inserted is among the records
    // read. The result can be ignored: a failure has already been reported, and the other rows can
    // still be shown.
    ensureFixedRow();
    MasterWindow::loadRecords();
}

void TaxTypeWindow::afterAdd()
{
    // The next type number is proposed; it may be overtyped.
    bool ok = false;
    // The proposal counts on the Type column, not on the key. When the query fails the box stays
    // as it is.
    const int next = GetNextNumber(connection(), Table, connection().dialect().ident(QStringLiteral("Type")), &ok);
    if (ok)
        txtType->setText(QString::number(next));
}

void TaxTypeWindow::onEdit()
{
    // Without an ID no record is shown, so there is nothing to edit.
    if (lblID->text().isEmpty())
        return;
    entry().AddEditClick(*this, Mode, Editing, txtTname, Caption);
}

void TaxTypeWindow::Display(Recordset& r)
{
    lblID->setText(r.text(QStringLiteral("ID")));
    txtType->setText(r.text(QStringLiteral("Type")));
    txtTname->setText(r.text(QStringLiteral("Tname")));
    // The box labelled GST is kept in vatyn, the one labelled IGST in cstyn.
    chkVatYN->setChecked(FlagValue(r.value(QStringLiteral("vatyn"))));
    chkCstYN->setChecked(FlagValue(r.value(QStringLiteral("cstyn"))));
    displayRates(r);
}

bool TaxTypeWindow::validate()
{
    // No duplicate check on the name or the type number.
    return !blank(txtTname, QStringLiteral("Tax Name")) && validateRates();
}

MasterWindow::ColumnValues TaxTypeWindow::columnValues() const
{
    // The user name and the date are those of the moment of the call, not those of the record
    // shown.
    ColumnValues v{
        {QStringLiteral("Type"), qlonglong(ValInt(txtType->text()))},
        {QStringLiteral("Tname"), trimmed(txtTname)},
        {QStringLiteral("vatyn"), chkVatYN->isChecked() ? 1 : 0},
        {QStringLiteral("cstyn"), chkCstYN->isChecked() ? 1 : 0},
        {QStringLiteral("CUser"), ls().LoginUserName},
        {QStringLiteral("CDate"), DateToDb(QDate::currentDate())},
    };
    return v + rateValues();
}

// Bills store the Type number, so this, and not ID, is the value to look for in them.
QVariant TaxTypeWindow::usedValue() const { return qlonglong(ValInt(txtType->text())); }

// ---- frmTax ----------------------------------------------------------------

frmTax::frmTax(QWidget* parent)
    : TaxTypeWindow("frmTax", QStringLiteral("GstType"), QStringLiteral("Tax Master"), QStringLiteral("Tax Free"), 20,
                    parent)
{
    // Each pair names a table and the column in it that holds a type number. Another document that
    // stores one needs its pair here.
    UsedChecks = {{QStringLiteral("Sale"), QStringLiteral("Type")},
                  {QStringLiteral("Purc"), QStringLiteral("Type")},
                  {QStringLiteral("DBNT"), QStringLiteral("Type")},
                  {QStringLiteral("crnt"), QStringLiteral("Type")}};
    txtStp = numberBox(form(), "txtStp", 0, Entry::Decimal);
    txtCstp = numberBox(form(), "txtCstp", 0, Entry::Decimal);
    addRow(QStringLiteral("GST %"), txtStp);
    addRow(QStringLiteral("IGST %"), txtCstp);
    addFlagRows();
}

void frmTax::displayRates(Recordset& r)
{
    // Two decimals are always written: 2.5 shows as 2.50 and 0 as 0.00.
    txtCstp->setText(Format(Decimal::fromVariant(r.value(QStringLiteral("Cstp"))), u"#0.00"));
    txtStp->setText(Format(Decimal::fromVariant(r.value(QStringLiteral("stp"))), u"#0.00"));
}

MasterWindow::ColumnValues frmTax::rateValues() const
{
    return {{QStringLiteral("stp"), number(txtStp)}, {QStringLiteral("Cstp"), number(txtCstp)}};
}

// ---- frmTaxC ---------------------------------------------------------------

frmTaxC::frmTaxC(QWidget* parent)
    : TaxTypeWindow("frmTaxC", QStringLiteral("GstTypeC"), QStringLiteral("Carting Tax Master"),
                    QStringLiteral("Bill Of Supply"), 30, parent)
{
    UsedChecks = {{QStringLiteral("CSAL"), QStringLiteral("Type")}};
    txtHSNCode = codeBox(form(), "txtHSNCode", 30);
    cmbGST_P = comboBox(form(), "cmbGST_P");
    txtSGST_P = numberBox(form(), "txtSGST_P", 12, Entry::Decimal);
    txtCGST_P = numberBox(form(), "txtCGST_P", 12, Entry::Decimal);
    chkIncGST = checkBox(form(), "chkIncGST", QStringLiteral("Include GST"));
    // The link captures the three pointers by value, so it can only be made after the boxes have
    // been created.
    gst::LinkGstChoice(this, cmbGST_P, txtSGST_P, txtCGST_P, Cn);
    addRow(QStringLiteral("HSN Code :"), txtHSNCode);
    addRow(QStringLiteral("GST % :"), cmbGST_P);
    addRow(QStringLiteral("SGST % :"), txtSGST_P);
    addRow(QStringLiteral("CGST % :"), txtCGST_P);
    addFlagRows();
    addRow(QString(), chkIncGST);
}

void frmTaxC::fillCombos()
{
    // The read keeps the text the box shows, so a record displayed before the rates arrive does
    // not lose its rate.
    readAtOpening(connection(), gst::GstListRead(cmbGST_P));
}

void frmTaxC::afterAdd()
{
    // The base class proposes the Type number; the first rate is then chosen on top of it. With an
    // empty rate list only the number is proposed.
    TaxTypeWindow::afterAdd();
    gst::ChooseFirstRate(cmbGST_P, txtSGST_P, txtCGST_P, Cn);
}

void frmTaxC::displayRates(Recordset& r)
{
    txtHSNCode->setText(r.text(QStringLiteral("HSNCODE")));
    // The total is formatted like the list entries, so a stored 18 is looked for as 18.00. The two
    // parts come from the record and not from GstTax, so an older record keeps its split after the
    // rates change.
    showInCombo(cmbGST_P, FormatAmount(Decimal::fromVariant(r.value(QStringLiteral("GST_P")))));
    txtSGST_P->setText(FormatAmount(Decimal::fromVariant(r.value(QStringLiteral("SGST_P")))));
    txtCGST_P->setText(FormatAmount(Decimal::fromVariant(r.value(QStringLiteral("CGST_P")))));
    chkIncGST->setChecked(FlagValue(r.value(QStringLiteral("IncGSTyn"))));
}

// Only a blank rate is refused here; whether GstTax has a row for it is not checked.
bool frmTaxC::validateRates() { return !blank(cmbGST_P, QStringLiteral("GST %")); }

MasterWindow::ColumnValues frmTaxC::rateValues() const
{
    // The total and its two parts are saved as the boxes show them; the total is not recomputed
    // from the parts.
    return {
        {QStringLiteral("HSNCODE"), trimmed(txtHSNCode)},
        {QStringLiteral("GST_P"), ValDec(cmbGST_P->currentText()).toVariant()},
        {QStringLiteral("SGST_P"), number(txtSGST_P)},
        {QStringLiteral("CGST_P"), number(txtCGST_P)},
        {QStringLiteral("IncGSTyn"), chkIncGST->isChecked() ? 1 : 0},
    };
}
