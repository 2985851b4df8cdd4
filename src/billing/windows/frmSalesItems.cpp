// frmSales: showing a bill, the item grid, the figures and the save.
#include "frmSales.h"

#include "billing/sales/BillResave.h"
#include "billing/sales/SaleBillCheck.h"
#include "billing/sales/SaleBillStore.h"
#include "billing/tax/SaleBill.h"
#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "core/routines/Words.h"
#include "core/work/LongWork.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace {
// Boxes and grid cells go through the same ValDec, so a figure reads alike wherever it was typed.
Decimal num(const QString& text) { return ValDec(text); }
Decimal num(const QLineEdit* box) { return ValDec(box->text()); }
} // namespace

void frmSales::Display(Recordset& r)
{
    // While m_calc is set CalcBillTotals returns at once, so nothing that reaches it from these
    // boxes can work out totals from a half-shown bill.
    m_calc = true;
    lblID->setText(r.text(QStringLiteral("Id")));
    lblInvId->setText(r.text(QStringLiteral("InvId")));
    txtInvno->setText(r.text(QStringLiteral("InvoiceNo")));
    txtDate->setText(FormatDate(DateFromDb(r.value(QStringLiteral("Date")))));
    masters::showInCombo(cmbPcode, shownValue(LookupValue(CnLocal(), QStringLiteral("PartyMaster"),
                                                          QStringLiteral("Pname"), QStringLiteral("Pcode = ?"),
                                                          {r.value(QStringLiteral("Pmid"))}),
                                              CnLocal()));
    txtFdate->setText(FormatDate(DateFromDb(r.value(QStringLiteral("FromDate")))));
    txtTDate->setText(FormatDate(DateFromDb(r.value(QStringLiteral("ToDate")))));
    masters::showInCombo(cmbType, shownValue(LookupValue(connection(), QStringLiteral("GstType"), QStringLiteral("Tname"),
                                                         QStringLiteral("Type = ?"), {r.value(QStringLiteral("Tmid"))}),
                                             connection()));
    m_calc = false;
    // The tax type is taken before the percentages are filled in below: the bill's stored
    // percentages must be the last written to those boxes, whatever the choice of type puts there.
    chooseTaxType();
    m_calc = true;
    auto amount = [&](const char* col) { return FormatAmount(Decimal::fromVariant(r.value(QLatin1String(col)))); };
    txtTotalTrips->setText(r.text(QStringLiteral("totalTrips")));
    txtRoyaltyRate->setText(amount("RoyaltyRate"));
    txtSGST_P->setText(amount("VATTaxRate"));
    txtCGST_P->setText(amount("AddiVATTaxRate"));
    txtIGST_P->setText(amount("CSTTaxRate"));
    txtTCS_P->setText(Format(Decimal::fromVariant(r.value(QStringLiteral("Tcs_P"))), u"###0.0000"));
    txtAckNo->setText(r.text(QStringLiteral("AckNo")));
    txtAckDate->setText(FormatDate(DateFromDb(r.value(QStringLiteral("AckDate")))));
    txtIrn->setText(r.text(QStringLiteral("IRN")));
    txtSignedQRCode->setText(r.text(QStringLiteral("SignedQRCode")));

    // Cutting the grid back to its header rows drops the lines of the bill shown before.
    grdItem->setRows(grdItem->fixedRows());
    bool ok = false;
    // The LEFT JOIN keeps a line whose material is no longer in ItemMaster, with an empty name.
    // The column order of this SELECT is what the q.value() numbers below rest on.
    QSqlQuery q = connection().query(
        QStringLiteral("SELECT a.Qty, a.Unit, a.RateWithTax, a.RateWithoutTax, a.Amt, a.RpDate, a.rpno, b.Name "
                       "FROM SaleIled a LEFT JOIN ItemMaster b ON b.Id = a.Imid WHERE a.SaleId = ? ORDER BY a.Id"),
        {r.value(QStringLiteral("Id"))}, &ok);
    if (!ok) // the bill is edited only as stored, lines and all
        shownInPart(connection());
    while (q.next()) {
        // The cells follow the order of ItemCol: an empty serial that NumberItemRows fills, the
        // name from column 7 of the query, then quantity, unit, both rates, amount, challan date
        // and challan number.
        grdItem->addRow({QString(), q.value(7).toString(), FormatQty(Decimal::fromVariant(q.value(0))),
                         q.value(1).toString(), Format(Decimal::fromVariant(q.value(2)), u"####0.000"),
                         Format(Decimal::fromVariant(q.value(3)), u"####0.000"),
                         FormatAmount(Decimal::fromVariant(q.value(4))), q.value(5).toString(), q.value(6).toString()});
    }
    NumberItemRows();
    // m_calc has to be off before the call below or it would do nothing. The figures shown are
    // worked out from the lines and percentages, and the trips set above are replaced as well.
    m_calc = false;
    CalcBillTotals();
}

void frmSales::CalcBillTotals()
{
    if (m_calc)
        return;
    // The quantity and the amount are what is read of a line, not its rates. Whoever changes a
    // rate or a quantity must bring ColAmt up to date first, as lineAmount and itemEdited do.
    billtax::SaleTotalsInput in;
    for (int r = grdItem->fixedRows(); r < grdItem->rows(); ++r)
        in.lines.push_back({num(grdItem->textMatrix(r, ColQty)), num(grdItem->textMatrix(r, ColAmt))});
    in.royaltyRate = num(txtRoyaltyRate);
    in.sgstP = num(txtSGST_P);
    in.cgstP = num(txtCGST_P);
    in.igstP = num(txtIGST_P);
    in.tcsP = num(txtTCS_P);
    // billFromWindow puts the same boxes through SaleTotalsOf for the stored totals, so an input
    // added here has to be added there too, or the bill saved would differ from the bill shown.
    const billtax::SaleTotals t = billtax::SaleTotalsOf(in);
    txtTotalTrips->setText(QString::number(t.trips));
    lblTotQty->setText(FormatQty(t.totalTon));
    lblTotAmt->setText(FormatAmount(t.totalAmt));
    txtRoyaltyAmt->setText(FormatAmount(t.royaltyAmt));
    lblVAT->setText(FormatAmount(t.taxableAmt));
    txtSGST_A->setText(FormatAmount(t.sgstAmt));
    txtCGST_A->setText(FormatAmount(t.cgstAmt));
    txtIGST_A->setText(FormatAmount(t.igstAmt));
    txtTCS_A->setText(FormatAmount(t.tcsAmt));
    txtRound->setText(FormatAmount(t.roundOff));
    lblNetAmt->setText(FormatAmount(t.billAmt));
    lblRs->setText(t.billAmtInWords);
}

void frmSales::NumberItemRows()
{
    // Serials count from the first data row: with one header row, row 1 gets 1 - 1 + 1 = 1 and row
    // 2 gets 2. Adding, inserting or removing a row calls for a new numbering.
    for (int r = grdItem->fixedRows(); r < grdItem->rows(); ++r)
        grdItem->setTextMatrix(r, ColSr, QString::number(r - grdItem->fixedRows() + 1));
}

void frmSales::AppendItemRow()
{
    const int r = grdItem->addRow();
    NumberItemRows();
    // The first line of a bill starts on the serial column, later ones on the material.
    grdItem->setCurrentCell(r, r == grdItem->fixedRows() ? ColSr : ColItem);
}

void frmSales::RemoveBlankItemRows()
{
    // Goes from the last row up, because removing a row moves those below it. With rows 2 and 3
    // blank, going down would remove 2, turn the old 3 into 2 and step past it.
    for (int r = grdItem->rows() - 1; r >= grdItem->fixedRows(); --r)
        if (grdItem->textMatrix(r, ColItem).trimmed().isEmpty())
            grdItem->removeRow(r);
    NumberItemRows();
}

void frmSales::MoveToNextItemCell()
{
    const int r = grdItem->row();
    const int c = grdItem->col();
    if (r < grdItem->fixedRows())
        return;
    // Walks the columns up to ColDcNo, the last one, then to the material of the next row. After
    // the last row a new line is added, except in Browse, where the cursor stays.
    if (c < ColDcNo) {
        grdItem->setCurrentCell(r, c + 1);
    } else if (r + 1 < grdItem->rows()) {
        grdItem->setCurrentCell(r + 1, ColItem);
    } else if (Mode != Browse) {
        AppendItemRow();
    }
}

// Works a line out from the rate typed: MaterialLineOf takes the quantity, that rate, the tax
// percentages and the company's UperT, and gives the rate without tax. The amount is quantity by
// that rate, so it is before tax. It ends in CalcBillTotals, so callers need not call that
// themselves.
void frmSales::lineAmount(int row)
{
    const billtax::MaterialLine l = billtax::MaterialLineOf(num(grdItem->textMatrix(row, ColQty)),
                                                            num(grdItem->textMatrix(row, ColRate)), m_tax,
                                                            Decimal::fromDouble(ls().CompanyUperT));
    grdItem->setTextMatrix(row, ColRateWithout, Format(l.rateWithoutTax, u"###0.000"));
    grdItem->setTextMatrix(row, ColAmt, FormatAmount(billtax::LineAmount(l.qty, l.rateWithoutTax)));
    CalcBillTotals();
}

void frmSales::itemEdited(int row, int col)
{
    leaveIfLastRowEmpty();
    if (col == ColItem) {
        // The name is matched without regard to case. Where materials share a name, the one with
        // the highest Id gives the unit and rate.
        QSqlQuery q = connection().query(QStringLiteral("SELECT Unit, SalesRate FROM ItemMaster WHERE ") +
                                             connection().dialect().ciEquals(QStringLiteral("Name")) +
                                             QStringLiteral(" ORDER BY Id DESC") + connection().dialect().limit(1),
                                         {grdItem->textMatrix(row, ColItem).trimmed()});
        // A name that is not found leaves the unit and the rate of the line as they are.
        if (q.next()) {
            grdItem->setTextMatrix(row, ColUnit, q.value(0).toString());
            // The master's rate fills an empty or zero rate and never replaces one already there:
            // a line at 425.00 keeps it when its material is changed, and its amount is then not
            // worked out again.
            if (num(grdItem->textMatrix(row, ColRate)).isZero()) {
                grdItem->setTextMatrix(row, ColRate, FormatAmount(Decimal::fromVariant(q.value(1))));
                lineAmount(row);
            }
        }
    } else if (col == ColRate) {
        lineAmount(row);
    } else if (col == ColQty) {
        // The quantity is written back in its shown form and then read from the cell again, so the
        // amount rests on the quantity the clerk sees. The rate without tax is taken as it stands
        // in its cell, without a new tax calculation.
        grdItem->setTextMatrix(row, ColQty, FormatQty(num(grdItem->textMatrix(row, ColQty))));
        grdItem->setTextMatrix(row, ColAmt,
                               FormatAmount(billtax::LineAmount(num(grdItem->textMatrix(row, ColQty)),
                                                                num(grdItem->textMatrix(row, ColRateWithout)))));
        CalcBillTotals();
    }
}

// Reads the window into the row to be stored. False means that a material could not be looked up
// and the error has been told. Blank rows must be gone by then, since each row left is looked up
// by its name and becomes a line.
bool frmSales::billFromWindow(sales::SaleBillRow* b)
{
    Connection& local = CnLocal();
    // A bill being added has no key yet, so 0 stands here; Save shows the key in lblID after the
    // store has written the bill.
    b->id = Mode == Adding ? 0 : int(ValInt(lblID->text()));
    b->yearId = ls().YearCode;
    b->invId = int(ValInt(lblInvId->text()));
    b->invoiceNo = txtInvno->text().trimmed();
    b->date = ParseDate(txtDate->text());
    b->pmid = cmbPcode->currentIndex() >= 0 ? cmbPcode->currentData().toInt() : 0;
    b->fromDate = ParseDate(txtFdate->text());
    b->toDate = ParseDate(txtTDate->text());
    // With no tax type chosen the key is 1, unlike the party above, which falls to 0. The check is
    // given m_tax separately.
    b->tmid = cmbType->currentText().isEmpty() || cmbType->currentIndex() < 0 ? 1 : cmbType->currentData().toInt();
    b->royaltyRate = num(txtRoyaltyRate);
    b->sgstP = num(txtSGST_P);
    b->cgstP = num(txtCGST_P);
    b->igstP = num(txtIGST_P);
    b->tcsP = num(txtTCS_P);
    // Filled by position: the empty braces are the lines, which the loop below adds, and the rates
    // follow in the order of the struct's fields.
    billtax::SaleTotalsInput in{{}, b->royaltyRate, b->sgstP, b->cgstP, b->igstP, b->tcsP};
    // One percentage for the whole bill, from the chosen tax type; it is stored with each line.
    const Decimal vat = billtax::HalfGstPercent(m_tax);
    b->lines.clear();
    for (int r = grdItem->fixedRows(); r < grdItem->rows(); ++r) {
        const QString item = grdItem->textMatrix(r, ColItem).trimmed();
        // A material whose key could not be read stops the save: no line is
        // stored without its material.
        std::optional<QString> code = LookupValue(local, QStringLiteral("ItemMaster"), QStringLiteral("Icode"),
                                                  local.dialect().ciEquals(QStringLiteral("Iname")), {item});
        if (!code) {
            entry().GenerateErr(local);
            return false;
        }
        // An empty code is no error: the name is just not in the local ItemMaster by Iname. The
        // bill's own database is asked next, by Name, and its Id is used.
        if (code->isEmpty()) {
            code = LookupValue(connection(), QStringLiteral("ItemMaster"), QStringLiteral("Id"),
                               connection().dialect().ciEquals(QStringLiteral("Name")), {item});
            if (!code) {
                entry().GenerateErr(connection());
                return false;
            }
        }
        // The quantity is stored to three decimals, halves away from zero: 1.2345 becomes 1.235.
        // The rates and the amount are taken as the cells show them.
        sales::SaleLineRow l{int(ValInt(*code)),
                             ValDec(grdItem->textMatrix(r, ColQty)).round(3, RoundMode::HalfAwayFromZero),
                             grdItem->textMatrix(r, ColUnit),
                             num(grdItem->textMatrix(r, ColRate)),
                             num(grdItem->textMatrix(r, ColRateWithout)),
                             num(grdItem->textMatrix(r, ColAmt)),
                             grdItem->textMatrix(r, ColDcDate),
                             grdItem->textMatrix(r, ColDcNo),
                             vat};
        // The totals are fed the rounded quantity and the amount of the stored line, so the bill's
        // totals agree with its lines.
        in.lines.push_back({l.qty, l.amt});
        b->lines.push_back(l);
    }
    b->totals = billtax::SaleTotalsOf(in);
    return true;
}

// The order matters: blank rows go before billFromWindow looks the materials up, the new number is
// set before CheckSaleBill sees the bill, and the check runs before the transaction, so that a
// mistake in a box is told without opening one.
bool frmSales::Save()
{
    // The tax type could not be read: its percentages are not known.
    if (m_taxNotRead) {
        entry().GenerateErr(m_taxNotRead->num, m_taxNotRead->desc);
        cmbType->setFocus();
        return false;
    }
    RemoveBlankItemRows();
    Connection& cn = connection();
    sales::SaleBillRow bill;
    if (!billFromWindow(&bill))
        return false;
    sales::BillCheckInput given;
    // Text in the party box that is not an entry of its list goes to the check as no party at all.
    given.partyName = ShowsListEntry(cmbPcode) ? cmbPcode->currentText() : QString();
    given.tax = m_tax;
    given.yearFrom = ls().FinYearFrom;
    given.yearTo = ls().FinYearTo;
    given.isNew = Mode == Adding;
    // A new bill with a party shows the number it is to get.
    if (Mode == Adding && !given.partyName.trimmed().isEmpty()) {
        bool ok = false;
        // This serial is read outside the transaction and is for the check and the display.
        // AddEnteredBill may settle on another, which is why the boxes are written again after the
        // save.
        bill.invId = sales::NextSerial(cn, ls().YearCode, &ok);
        if (!ok) {
            entry().GenerateErr(cn);
            return false;
        }
        bill.invoiceNo = sales::BillNumber(ls().CompanyPrefix, bill.invId);
        txtInvno->setText(bill.invoiceNo);
        lblInvId->setText(QString::number(bill.invId));
    }
    const sales::BillCheck check = sales::CheckSaleBill(cn, bill, given);
    // A check ends in one of three ways: refused, told with its reason and the cursor put in the
    // box concerned; neither refused nor done, a database error that cn holds; or done.
    if (check.change.refused()) {
        tellRefusal(check.change);
        if (QWidget* field = fieldOf(check.field))
            field->setFocus();
        return false;
    }
    if (!check.change.done()) {
        entry().GenerateErr(cn);
        return false;
    }
    CalcBillTotals();
    // A new bill's serial and number are taken once the other stations'
    // bills are in, so two stations never issue one number.
    sales::BillChange change;
    const bool saved = saveInTransaction([&](Connection& c) {
        change = Mode == Adding ? sales::AddEnteredBill(c, bill, ls().CompanyPrefix) : sales::UpdateBill(c, bill);
        // A refusal has its own reason, told after saveInTransaction has returned, so the
        // connection's error is cleared. change is declared outside the lambda to carry that
        // reason out.
        if (change.refused())
            c.clearError();
        return change.done();
    });
    if (!saved) {
        if (change.refused())
            tellRefusal(change);
        return false;
    }
    // The boxes take what the bill was stored under. lblID matters most: billFromWindow reads the
    // key from it when this bill is edited later.
    txtInvno->setText(bill.invoiceNo);
    lblInvId->setText(QString::number(bill.invId));
    lblID->setText(QString::number(bill.id));
    // The bill is already saved at this point; the notice does not alter the result.
    if (!change.notice.isEmpty())
        Ui::MsgBox(change.notice, Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Challan Billed"));
    return true;
}

QWidget* frmSales::fieldOf(sales::BillField field) const
{
    // There is no default case, so a compiler can warn when a field added to BillField is not
    // handled. For None the result is null and Save leaves the cursor where it is.
    switch (field) {
    case sales::BillField::Party: return cmbPcode;
    case sales::BillField::Number: return txtInvno;
    case sales::BillField::Date: return txtDate;
    case sales::BillField::Lines: return grdItem;
    case sales::BillField::TaxType: return cmbType;
    case sales::BillField::None: break;
    }
    return nullptr;
}

void frmSales::cmdUpdate_Click()
{
    if (m_work->running())
        return; // the button is Cancel while the bills are saved again
    // Saving every bill again is editing them.
    if (!CanEdit) {
        Ui::MsgBox(QStringLiteral("You have no right to edit sales bills."), Ui::Icon::Exclamation, Ui::Buttons::Ok,
                   Caption);
        return;
    }
    if (Ui::MsgBox(QStringLiteral("Are You Sure You Want to Update Existing Bill ?"), Ui::Icon::Question,
                   Ui::Buttons::YesNo, QStringLiteral("Exit From ") + Ui::programTitle())
        != Ui::Answer::Yes)
        return;
    const LoginState& s = ls();
    // The login values are copied here, before the thread starts, so the run keeps the year and
    // the UperT it was asked for. The empty last field is the before callback, set on the thread.
    const sales::ResaveRun asked{s.YearCode, s.FinYearFrom, s.FinYearTo, Decimal::fromDouble(s.CompanyUperT), {}};
    // Shared by both lambdas, since this method returns while the run goes on. The work fills it
    // and the second lambda reads it once the work has ended.
    auto result = std::make_shared<sales::ResaveOutcome>();
    // A bill at a time, each its own save: Cancel stops before the next one.
    m_work->start(
        [result, asked](work::Progress& p) {
            p.commitsInParts();
            // A copy is needed because the captured asked is const inside the lambda and before
            // has to be set. That callback holds p by reference, so it must not outlive this call.
            sales::ResaveRun run = asked;
            run.before = [&p](int at, int count, const QString& number) {
                // at counts from 0: for the first of 120 bills the text says 1 of 120, while the
                // bar is given 0, the number already gone through. Returning false stops the run
                // before this bill.
                p.step(QStringLiteral("Saving bill %1 again (%2 of %3)").arg(number).arg(at + 1).arg(count), count, at);
                return !p.cancelled();
            };
            *result = sales::ResaveYearBills(CnYear(), run);
        },
        [this, result](work::LongWork::Outcome outcome) {
            // Without a connection there is no outcome of the run to read, so the error comes from
            // m_work and not from result.
            if (outcome == work::LongWork::Outcome::NoConnection) {
                entry().GenerateErr(m_work->error().num, m_work->error().desc);
                return;
            }
            // A Cancel that came too late to stop anything leaves ok set, and is then treated as a
            // finished run.
            if (outcome == work::LongWork::Outcome::Cancelled && !result->ok) {
                Ui::MsgBox(QStringLiteral(
                               "Update Cancelled. %1 of the %2 bills were saved again; the others are as they were.")
                               .arg(result->saved)
                               .arg(result->bills),
                           Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Cancelled"));
                return;
            }
            // There is no return here: bills left before the failure are still reported, and
            // otherwise the bill the run stopped at is shown.
            if (!result->ok) // the year's bills not read, or the connection lost
                entry().GenerateErr(result->error.num, result->error.desc);
            // The bills left as they were, with why; the first of them shown.
            if (const QString left = sales::ResaveLeftReport(*result); !left.isEmpty()) {
                Ui::MsgBox(left, Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Bills Left As They Were"));
                showBill(result->left.front().id);
                return;
            }
            if (result->ok)
                onMove(QStringLiteral("L"));
            else
                showBill(result->stoppedAt);
        });
}

void frmSales::showBill(int id)
{
    Recordset r;
    // The bill is opened in a recordset of its own and moved into rs once a row is there. A bill
    // that is gone, a failed read or a key of 0 thus leaves the window on the record it had.
    if (id > 0 && r.open(connection(), SqlCond(QStringLiteral("SELECT * FROM Sale WHERE Id = ?"), {id})) && !r.eof()) {
        rs = std::move(r);
        showRecord(rs);
    }
}
