// frmCSale: the carting lines, the tax type, the figures and the checks of
// a save.
#include "frmCSale.h"

#include "billing/tax/GstSummary.h"
#include "billing/tax/Rounding.h"
#include "billing/tax/SupplyStateLoader.h"
#include "billing/tax/TaxTypeLoader.h"
#include "core/LoginState.h"
#include "core/older/OlderCarting.h"
#include "core/older/OlderMasters.h"
#include "core/older/OlderNumbers.h"
#include "core/routines/DataAccess.h"
#include "core/routines/DataChecks.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

Decimal cell(const Grid* g, int r, int c) { return ValDec(g->textMatrix(r, c)); }

// A line of its own figures carries, in its cells' data, its rate to the
// thousandth (on its rate cell, which shows it to the paisa) and the column
// of the count its amount is reckoned on (on its amount cell).
void keepOwnFigures(Grid* g, int r, const Decimal& rate, int countCol)
{
    g->gridModel()->setCellData(r, frmCSale::ColRate, qlonglong(rate.raw()));
    g->gridModel()->setCellData(r, frmCSale::ColAmt, countCol);
}

void forgetOwnFigures(Grid* g, int r)
{
    g->gridModel()->setCellData(r, frmCSale::ColRate, QVariant());
    g->gridModel()->setCellData(r, frmCSale::ColAmt, QVariant());
}

Decimal ownRate(const Grid* g, int r)
{
    return Decimal::fromRaw(g->gridModel()->cellData(r, frmCSale::ColRate).toLongLong());
}

int ownCountCol(const Grid* g, int r) { return g->gridModel()->cellData(r, frmCSale::ColAmt).toInt(); }

// GST summary slots a carting bill keeps.
constexpr int kCartingSlots = older::CartingSlots;

// The summary rows the bill keeps in its slots: every rate of the GST master
// in its order while they fit; when the master lists more rates than the
// bill has slots, the rates the bill's lines use.
std::vector<GstSummaryRow> slotRows(const billtax::SummaryTotals& t)
{
    if (int(t.gst.rows.size()) <= kCartingSlots)
        return t.gst.rows;
    std::vector<GstSummaryRow> used;
    for (const GstSummaryRow& row : t.gst.rows)
        if (row.matched)
            used.push_back(row);
    return used;
}

} // namespace

void frmCSale::readTaxType()
{
    m_typeNotRead.reset();
    if (!billtax::LoadCartingTaxType(connection(), cmbType->currentText(), &m_type))
        m_typeNotRead = entry::errNumFor(connection());
}

void frmCSale::chooseTaxType()
{
    readTaxType();
    for (int r = grdItem->fixedRows(); r < grdItem->rows(); ++r)
        if (!ownFigures(r))
            setLineTaxes(r);
    CalcCartingTotals();
}

// A line shown as stored; one of its own figures shows its rate as its rate
// with GST, with its own percentages added.
void frmCSale::showLine(const older::CartingLine& l)
{
    billtax::StoredCartingLine s{Decimal(l.trip), l.qty, l.rate1, l.rate, l.iamt, {}};
    s.tax.sgstP = l.taxP;
    s.tax.cgstP = l.tax1P;
    s.tax.igstP = l.tax2P;
    const int r =
        grdItem->addRow({l.iname, l.site, QString::number(l.trip), FormatQty(l.qty), l.ratePer,
                         FormatAmount(billtax::ShownRateWithGst(s)), FormatAmount(l.rate), FormatAmount(l.iamt),
                         FormatAmount(l.taxP), FormatAmount(l.tax1P), FormatAmount(l.tax2P)});
    if (billtax::HasOwnFigures(s))
        keepOwnFigures(grdItem, r, l.rate, billtax::BasisOf(s) == billtax::CartingBasis::Trips ? ColTrips : ColQty);
}

bool frmCSale::ownFigures(int row) const { return grdItem->gridModel()->cellData(row, ColRate).isValid(); }

// "Tripwise" as the bill's lines typed in the entry were billed: ticked when
// a line's amount is its trips times its rate and none is its quantity
// times it.
void frmCSale::tickTripwiseByLines()
{
    bool trips = false, qty = false;
    for (int r = grdItem->fixedRows(); r < grdItem->rows(); ++r) {
        if (ownFigures(r))
            continue;
        billtax::StoredCartingLine s;
        s.trips = cell(grdItem, r, ColTrips);
        s.qty = cell(grdItem, r, ColQty);
        s.rate = cell(grdItem, r, ColRate);
        s.amount = cell(grdItem, r, ColAmt);
        const billtax::CartingBasis b = billtax::BasisOf(s);
        trips = trips || b == billtax::CartingBasis::Trips;
        qty = qty || b == billtax::CartingBasis::Quantity;
    }
    chkTrip->setChecked(trips && !qty);
}

// A line of its own figures keeps its rate and percentages, whatever tax
// type is chosen or "Tripwise" says; only the count its amount is reckoned
// on, or its amount typed, works the amount out again, from its own rate.
void frmCSale::ownLineEdited(int row, int col)
{
    if (col == ColQty)
        grdItem->setTextMatrix(row, ColQty, FormatQty(cell(grdItem, row, ColQty)));
    const int countCol = ownCountCol(grdItem, row);
    if (col != countCol && col != ColAmt)
        return;
    grdItem->setTextMatrix(row, ColAmt,
                           FormatAmount(billtax::OwnRateAmount(ownRate(grdItem, row), cell(grdItem, row, countCol))));
    CalcCartingTotals();
}

// The line's three percentages from the tax type, then its figures.
void frmCSale::setLineTaxes(int row)
{
    const billtax::TaxPercents p = billtax::CartingTaxPercents(m_type);
    grdItem->setTextMatrix(row, ColSgst, FormatAmount(p.sgstP));
    grdItem->setTextMatrix(row, ColCgst, FormatAmount(p.cgstP));
    grdItem->setTextMatrix(row, ColIgst, FormatAmount(p.igstP));
    lineFigures(row);
}

void frmCSale::lineFigures(int row)
{
    billtax::TaxPercents p;
    p.sgstP = cell(grdItem, row, ColSgst);
    p.cgstP = cell(grdItem, row, ColCgst);
    p.igstP = cell(grdItem, row, ColIgst);
    const Decimal q = chkTrip->isChecked() ? cell(grdItem, row, ColTrips) : cell(grdItem, row, ColQty);
    const billtax::CartingLine l = billtax::CartingLineOf(cell(grdItem, row, ColRate1), q, p);
    grdItem->setTextMatrix(row, ColRate, FormatAmount(l.rateWithoutGst));
    grdItem->setTextMatrix(row, ColAmt, FormatAmount(l.amount));
}

void frmCSale::itemEdited(int row, int col)
{
    if (Mode == Browse || row < grdItem->fixedRows())
        return;
    if (ownFigures(row) && col != ColRate1) {
        ownLineEdited(row, col);
        return;
    }
    switch (col) {
    case ColTrips:
        setLineTaxes(row); // the tax type is read again for the line
        break;
    case ColQty:
        grdItem->setTextMatrix(row, ColQty, FormatQty(cell(grdItem, row, ColQty)));
        lineFigures(row);
        break;
    case ColRate1:
        grdItem->setTextMatrix(row, ColRate1, FormatAmount(cell(grdItem, row, ColRate1)));
        if (ownFigures(row)) {
            // The rate typed makes it a line of the bill's tax type like any other.
            forgetOwnFigures(grdItem, row);
            setLineTaxes(row);
        } else {
            lineFigures(row);
        }
        break;
    case ColAmt: // a typed amount gives way to the computed one
        lineFigures(row);
        break;
    case ColSite:
        if (cell(grdItem, row, ColSgst).isZero() && cell(grdItem, row, ColCgst).isZero() &&
            cell(grdItem, row, ColIgst).isZero())
            setLineTaxes(row);
        break;
    default:
        return;
    }
    CalcCartingTotals();
}

void frmCSale::itemKey(int key, bool& handled)
{
    const int row = grdItem->row();
    if (Mode == Browse || row < grdItem->fixedRows())
        return;
    // F3 in the description adds a material to the master; its name goes
    // into the cell.
    if (key == Qt::Key_F3 && grdItem->col() == ColSite) {
        handled = true;
        entry().OnLineAddFromGrid(QStringLiteral("frmIMast"), grdItem);
        if (!ls().OnLineAddName.isEmpty())
            itemEdited(row, ColSite);
        grdItem->setFocus();
        return;
    }
    if (key != Qt::Key_Delete)
        return;
    handled = true;
    if (Ui::MsgBox(QStringLiteral("Are you sure you want to delete this item?"), Ui::Icon::Question,
                   Ui::Buttons::YesNo, QStringLiteral("Carefull"), Ui::Answer::No) != Ui::Answer::Yes)
        return;
    grdItem->removeRow(grdItem->row());
    CalcCartingTotals();
}

int frmCSale::appendCartingRow()
{
    const int r = grdItem->addRow();
    const billtax::TaxPercents p = billtax::CartingTaxPercents(m_type);
    grdItem->setTextMatrix(r, ColSgst, FormatAmount(p.sgstP));
    grdItem->setTextMatrix(r, ColCgst, FormatAmount(p.cgstP));
    grdItem->setTextMatrix(r, ColIgst, FormatAmount(p.igstP));
    return r;
}

void frmCSale::moveToNextCartingCell()
{
    const int r = grdItem->row();
    const int c = grdItem->col();
    if (r < grdItem->fixedRows())
        return;
    if (c < ColIgst)
        grdItem->setCurrentCell(r, c + 1);
    else if (r + 1 < grdItem->rows())
        grdItem->setCurrentCell(r + 1, ColSite);
    else if (Mode != Browse)
        grdItem->setCurrentCell(appendCartingRow(), ColIgst);
}

billtax::SummaryTotals frmCSale::totals() const
{
    billtax::SummaryTotalsInput in;
    in.intraState = m_type.vatyn;
    in.other = ValDec(txtOth_A->text());
    for (int r = grdItem->fixedRows(); r < grdItem->rows(); ++r)
        in.lines.push_back({cell(grdItem, r, ColQty), cell(grdItem, r, ColAmt), cell(grdItem, r, ColSgst),
                            cell(grdItem, r, ColCgst), cell(grdItem, r, ColIgst)});
    std::vector<GstRate> rates;
    LoadGstRates(connection(), &rates);
    return billtax::SummaryTotalsOf(in, rates);
}

void frmCSale::CalcCartingTotals()
{
    if (m_calc)
        return;
    const billtax::SummaryTotals t = totals();
    lblTotAmt->setText(FormatAmount(t.total));
    lblVAT->setText(FormatAmount(t.taxable));
    grdTax->setRows(grdTax->fixedRows());
    for (const GstSummaryRow& row : t.gst.rows)
        grdTax->addRow(row.cells(m_type.vatyn));
    txtSGST_A->setText(FormatAmount(t.gst.sgst));
    txtCGST_A->setText(FormatAmount(t.gst.cgst));
    txtIGST_A->setText(FormatAmount(t.gst.igst));
    txtRound->setText(FormatAmount(t.roundOff));
    lblNetAmt->setText(FormatAmount(t.billAmt));
}

bool frmCSale::checkBeforeSave()
{
    // The tax type could not be read: its percentages are not known.
    if (m_typeNotRead) {
        entry().GenerateErr(m_typeNotRead->num, m_typeNotRead->desc);
        cmbType->setFocus();
        return false;
    }
    const QDate date = ParseDate(txtDate->text());
    if (date.isValid() && date < QDate(2017, 7, 1)) {
        Ui::MsgBox(QStringLiteral("Should be greater than 01-07-2017"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("GST Bill"));
        txtDate->setFocus();
        return false;
    }
    if (IsBlankField(txtInvNo, QStringLiteral("Invoice No")) || !IsValidDate(txtDate, true))
        return false;
    if (IsDataLocked(QStringLiteral("CSAL"), date)) {
        txtDate->setFocus();
        return false;
    }
    if (IsBlankField(cmbPcodec, QStringLiteral("Credit A/c")) || IsBlankField(cmbType, QStringLiteral("Tax Type")))
        return false;
    if (cmbPcode->currentText().trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Empty Customer Name Is Not Alowed"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Customer Name"));
        return false;
    }
    // A party typed that is no account would post the bill to nobody.
    bool read = false;
    const std::optional<older::Party> party = older::partyNamed(connection(), cmbPcode->currentText(), &read);
    if (!read) {
        entry().GenerateErr(connection());
        return false;
    }
    if (!party && IsBlankField(cmbPcode, QStringLiteral("Party Name")))
        return false;
    // The tax type's kind must agree with the party's state, unless the bill
    // is a stored one saved again with the party and type it is stored with.
    bool kept = false;
    if (party && Mode == Editing
        && !billtax::ChoiceUnchanged(connection(), billtax::CartingBillChoice, int(ValInt(lblID->text())),
                                     party->pcode, cmbType->currentData().toInt(), &kept)) {
        entry().GenerateErr(connection());
        return false;
    }
    QString atOdds;
    if (party && !kept
        && !billtax::SupplyRefusals(connection(), billtax::PartyBook::Older, {{party->pcode}},
                                    billtax::KindOfType(m_type.vatyn, m_type.cstyn), &atOdds)) {
        entry().GenerateErr(connection());
        return false;
    }
    if (!atOdds.isEmpty()) {
        Ui::MsgBox(atOdds, Ui::Icon::Critical, Ui::Buttons::Ok, billtax::SupplyRefusalTitle());
        cmbType->setFocus();
        return false;
    }
    bool anyLine = false;
    for (int r = grdItem->fixedRows(); r < grdItem->rows(); ++r)
        anyLine = anyLine || !grdItem->textMatrix(r, ColSite).trimmed().isEmpty();
    if (!anyLine) {
        Ui::MsgBox(QStringLiteral("At least one item should be entered to save this bill"), Ui::Icon::Information,
                   Ui::Buttons::Ok, QStringLiteral("Invalid Item"));
        grdItem->setFocus();
        return false;
    }
    CalcCartingTotals();
    const billtax::SummaryTotals t = totals();
    QString refusal = t.refusal;
    if (refusal.isEmpty() && int(slotRows(t).size()) > kCartingSlots)
        refusal = QStringLiteral("A carting bill keeps the GST of at most %1 rates; this bill's lines use %2. "
                                 "Split the lines over two bills.")
                      .arg(kCartingSlots)
                      .arg(slotRows(t).size());
    for (int r = grdItem->fixedRows(); refusal.isEmpty() && r < grdItem->rows(); ++r) {
        if (!ownFigures(r))
            continue;
        billtax::TaxPercents own;
        own.sgstP = cell(grdItem, r, ColSgst);
        own.cgstP = cell(grdItem, r, ColCgst);
        own.igstP = cell(grdItem, r, ColIgst);
        refusal = billtax::OwnGstRefusal(own, m_type.vatyn, r - grdItem->fixedRows() + 1);
    }
    if (!refusal.isEmpty()) {
        Ui::MsgBox(refusal, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Invalid Tax Type"));
        return false;
    }
    return true;
}

bool frmCSale::billFromWindow(older::CartingBill* b, QList<older::CartingLine>* lines) const
{
    Connection& cn = connection();
    const billtax::SummaryTotals t = totals();
    b->id = Mode == Adding ? 0 : int(ValInt(lblID->text()));
    // A number of the year's series is kept as the series writes it (1/2425 as 00001/2425).
    b->invno = older::typedNumber(older::cartingEntrySeries(ls().YearCode), txtInvNo->text());
    b->date = ParseDate(txtDate->text());
    b->trNo = txtTrno->text().trimmed();
    b->fDate = ParseDate(txtFDate->text());
    b->tDate = ParseDate(txtTDate->text());
    b->billBookNo = txtBillbookno->text().trimmed();
    b->type = cmbType->currentData().toInt();
    // A party that could not be read stops the save: the bill is never
    // posted to no account.
    bool read = false;
    const std::optional<older::Party> party = older::partyNamed(cn, cmbPcode->currentText(), &read);
    if (!read) {
        entry().GenerateErr(cn);
        return false;
    }
    b->pcode = party ? party->pcode : 0;
    b->pcodeC = cmbPcodec->currentData().toInt();
    b->bamt = t.total;
    b->othD = txtOth_D->text().trimmed();
    b->othA = billtax::ToPaise(ValDec(txtOth_A->text()));
    b->vatOn = t.taxable;
    b->igstA = t.gst.igst;
    b->sgstA = t.gst.sgst;
    b->cgstA = t.gst.cgst;
    b->terms = 0;
    b->round = t.roundOff;
    b->ent = QStringLiteral("C");
    b->amount = t.billAmt;
    b->rmk = txtRMK1->text().trimmed();
    b->rmk1 = txtRMK2->text().trimmed();
    b->place = txtPlace->text().trimmed();
    b->smsYn = 0;
    b->taxSlots.clear();
    for (const GstSummaryRow& row : slotRows(t)) {
        older::TaxSlot s;
        s.vatOn = row.taxable;
        if (m_type.vatyn) {
            s = {row.taxable, row.rate.sgstP, row.sgstA, row.rate.cgstP, row.cgstA};
        } else {
            s.vatP = row.rate.gstP;
            s.vatA = row.igstA;
        }
        b->taxSlots.push_back(s);
    }
    lines->clear();
    for (int r = grdItem->fixedRows(); r < grdItem->rows(); ++r) {
        if (grdItem->textMatrix(r, ColSite).trimmed().isEmpty())
            continue;
        older::CartingLine l;
        const bool own = ownFigures(r);
        l.srno = r - grdItem->fixedRows() + 1;
        l.iname = grdItem->textMatrix(r, ColMaterial);
        l.site = grdItem->textMatrix(r, ColSite);
        l.trip = int(ValInt(grdItem->textMatrix(r, ColTrips)));
        l.qty = billtax::ToTons(cell(grdItem, r, ColQty));
        l.ratePer = grdItem->textMatrix(r, ColUnit).trimmed();
        // A line of its own figures keeps no rate with GST, and its rate to the thousandth.
        l.rate1 = own ? Decimal() : cell(grdItem, r, ColRate1);
        l.rate = own ? ownRate(grdItem, r) : cell(grdItem, r, ColRate);
        l.iamt = cell(grdItem, r, ColAmt);
        l.taxP = cell(grdItem, r, ColSgst);
        l.tax1P = cell(grdItem, r, ColCgst);
        l.tax2P = cell(grdItem, r, ColIgst);
        lines->append(l);
    }
    return true;
}
