/*
 * Entry window for sales bills: a head in Sale with its lines in SaleIled, built on EntryWindow,
 * which is told the table, key, filter and line table in the constructor and does the general
 * adding, saving and moving. The methods here add what is particular to a bill. Choosing a tax
 * type sets the percentages and then the totals; typing a rate or losing a blank line works out
 * the totals again. A bill with an IRN is closed to editing and deleting. CallFrom changes the
 * course: 2 opens the window on one chosen bill, and 1 marks that a material is being added from
 * the lines.
 */
#include "frmSales.h"

#include "billing/sales/SaleBillStore.h"
#include "billing/tax/TaxTypeLoader.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/SlipPrintRequest.h"
#include "core/entry/ColumnLimits.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "core/routines/DataChecks.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "core/routines/Words.h"
#include "core/work/LongWork.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"
#include "platform/grid/Grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <iterator>
#include <utility>

using namespace masters;

namespace {
QLabel* amountLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

frmSales::frmSales(QWidget* parent) : EntryWindow(parent)
{
    setObjectName(QStringLiteral("frmSales"));
    setWindowTitle(QStringLiteral("Sales Bill Entry"));
    Table = QStringLiteral("Sale");
    KeyField = QStringLiteral("Id");
    // The year is bound when the window is built, here and in ViewQuery, so the record set and the
    // list both keep to the year that was current at opening.
    Filter = SqlCond(QStringLiteral("YearId = ?"), {ls().YearCode});
    RecordLines = {{QStringLiteral("SaleIled"), QStringLiteral("SaleId"), QStringLiteral("Id"), {}}};
    Caption = QStringLiteral("Sales Entry");
    // The LEFT JOIN keeps a bill in the list, with an empty name, when its party is not in
    // PartyMaster. Bills of one date are ordered by invoice number through the dialect's
    // numberOrder, and the Id settles equal numbers so that the order is steady.
    ViewQuery = SqlCond(QStringLiteral("SELECT a.Id, a.InvoiceNo, a.Date, b.Name AS Bill_Party_Name, a.BillAmt AS "
                                       "Bill_Amount, a.TotalTon, a.totalTrips FROM Sale a LEFT JOIN PartyMaster b "
                                       "ON b.Id = a.Pmid WHERE a.YearId = ? ORDER BY a.Date, ")
                            + CnYear().dialect().numberOrder(QStringLiteral("a.InvoiceNo")) + QStringLiteral(", a.Id"),
                        {ls().YearCode});

    QWidget* f = form();
    auto* g = new QGridLayout(f);
    txtInvno = codeBox(f, "txtInvno", 30, true);
    txtDate = textBox(f, "txtDate", 10);
    cmbPcode = comboBox(f, "cmbPcode");
    onLineAddKey(cmbPcode, QStringLiteral("frmPMast"));
    cmbType = comboBox(f, "cmbType");
    txtFdate = textBox(f, "txtFdate", 10);
    txtTDate = textBox(f, "txtTDate", 10);
    txtAckNo = textBox(f, "txtAckNo", 50);
    txtAckDate = textBox(f, "txtAckDate", 10);
    txtIrn = textBox(f, "txtIrn", 200);
    txtSignedQRCode = textBox(f, "txtSignedQRCode");
    int row = 0;
    auto pair = [&](const QString& a, QWidget* wa, const QString& b, QWidget* wb) {
        g->addWidget(new QLabel(a, f), row, 0);
        g->addWidget(wa, row, 1);
        g->addWidget(new QLabel(b, f), row, 2);
        g->addWidget(wb, row, 3);
        ++row;
    };
    pair(QStringLiteral("Invoice No :"), txtInvno, QStringLiteral("Bill Date :"), txtDate);
    // The party box with its F3 hint beside it: a row less over the lines.
    auto* party = new QHBoxLayout;
    party->setContentsMargins(0, 0, 0, 0);
    party->addWidget(cmbPcode, 1);
    party->addWidget(new QLabel(QStringLiteral("F3- New"), f));
    g->addWidget(new QLabel(QStringLiteral("Party Name :"), f), row, 0);
    g->addLayout(party, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Tax Type :"), f), row, 2);
    g->addWidget(cmbType, row++, 3);
    pair(QStringLiteral("From Date :"), txtFdate, QStringLiteral("To Date :"), txtTDate);
    pair(QStringLiteral("ACK. No :"), txtAckNo, QStringLiteral("Ack Date"), txtAckDate);
    pair(QStringLiteral("IRN No :"), txtIrn, QStringLiteral("Qr String :"), txtSignedQRCode);

    grdItem = new Grid(f);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    grdItem->setProperty("entryGrid", true);
    grdItem->setCols(ItemCols);
    // There are two heading rows, so the first bill line is row 2. Code that walks the lines
    // should start from fixedRows() and not from 1.
    grdItem->setFixedRows(2);
    grdItem->setRows(2);
    const char* headings[ItemCols][2] = {{"Sr.", "No."},       {"Item", "Name"},        {"Quantity", "Quantity"},
                                         {"Unit", "Unit"},     {"Rate", "With Tax"},    {"Rate", "Without Tax"},
                                         {"Item", "Amount"},   {"D.C", "Date"},         {"D.C.", "No"}};
    for (int c = 0; c < ItemCols; ++c) {
        grdItem->setTextMatrix(0, c, QLatin1String(headings[c][0]));
        grdItem->setTextMatrix(1, c, QLatin1String(headings[c][1]));
    }
    // These four columns are never typed into. The beforeEdit handler below refuses them as well,
    // and refuses every column while the window is in Browse.
    for (int c : {ColSr, ColUnit, ColRateWithout, ColAmt})
        grdItem->setColEditable(c, false);
    entry::limitToColumns(grdItem, QStringLiteral("SaleIled"), {{ColDcDate, "RpDate"}, {ColDcNo, "rpno"}});
    grdItem->setColEditCode(ColDcNo);
    grdItem->setEditable(true);
    // The window's further room goes to the bill's lines.
    grdItem->setRowsShown(kItemRowsLeast, kItemRowsShown);
    // The stretch belongs to the grid's own row, so it has to be set before row++ moves on.
    g->setRowStretch(row, 1);
    g->addWidget(grdItem, row++, 0, 1, 4);

    txtTotalTrips = numberBox(f, "txtTotalTrips", 6, Entry::Whole);
    lblTotQty = amountLabel(f, "lblTotQty");
    lblTotAmt = amountLabel(f, "lblTotAmt");
    txtRoyaltyRate = numberBox(f, "txtRoyaltyRate", 12, Entry::Decimal);
    txtRoyaltyAmt = numberBox(f, "txtRoyaltyAmt", 14, Entry::Decimal);
    lblVAT = amountLabel(f, "lblVAT");
    txtSGST_P = numberBox(f, "txtSGST_P", 8, Entry::Decimal);
    txtCGST_P = numberBox(f, "txtCGST_P", 8, Entry::Decimal);
    txtIGST_P = numberBox(f, "txtIGST_P", 8, Entry::Decimal);
    txtSGST_A = numberBox(f, "txtSGST_A", 14, Entry::Decimal);
    txtCGST_A = numberBox(f, "txtCGST_A", 14, Entry::Decimal);
    txtIGST_A = numberBox(f, "txtIGST_A", 14, Entry::Decimal);
    txtTCS_P = numberBox(f, "txtTCS_P", 8, Entry::Decimal);
    txtTCS_A = numberBox(f, "txtTCS_A", 14, Entry::Decimal);
    txtRound = numberBox(f, "txtRound", 8, Entry::Decimal);
    lblNetAmt = amountLabel(f, "lblNetAmt");
    lblRs = new QLabel(f);
    lblRs->setObjectName(QStringLiteral("lblRs"));
    lblInvId = new QLabel(f);
    lblInvId->setObjectName(QStringLiteral("lblInvId"));
    lblInvId->hide();
    // The bill's figures four to a row, in the order they are worked out,
    // so that the window's height goes to the lines (ten of them under the
    // main window's toolbar on a 1366x768 screen).
    const std::pair<QString, QWidget*> figures[] = {
        {QStringLiteral("Total Trip"), txtTotalTrips},       {QStringLiteral("Total Ton Weight"), lblTotQty},
        {QStringLiteral("Total Basic Amount"), lblTotAmt},   {QStringLiteral("Royalty Per Ton"), txtRoyaltyRate},
        {QStringLiteral("Royalty Amount"), txtRoyaltyAmt},   {QStringLiteral(" GST Taxable Amount"), lblVAT},
        {QStringLiteral("SGST %"), txtSGST_P},               {QStringLiteral("SGST Amount"), txtSGST_A},
        {QStringLiteral("CGST % "), txtCGST_P},              {QStringLiteral("CGST %"), txtCGST_A},
        {QStringLiteral("IGST % "), txtIGST_P},              {QStringLiteral("IGST Amount"), txtIGST_A},
        {QStringLiteral("TCS %"), txtTCS_P},                 {QStringLiteral("TCS % "), txtTCS_A},
        {QStringLiteral("Rounded Off"), txtRound},           {QStringLiteral("Total Net  Amount"), lblNetAmt}};
    auto* figureRows = new QGridLayout;
    figureRows->setContentsMargins(0, 0, 0, 0);
    constexpr int kFiguresToARow = 4;
    // Each figure takes two grid columns, its label and its box. Figure 5, the taxable amount,
    // goes to row 5 / 4 = 1 and columns 2 * (5 % 4) = 2 and 3. A figure added to the array finds
    // its place by itself.
    for (int i = 0; i < int(std::size(figures)); ++i) {
        figureRows->addWidget(new QLabel(figures[i].first, f), i / kFiguresToARow, 2 * (i % kFiguresToARow));
        figureRows->addWidget(figures[i].second, i / kFiguresToARow, 2 * (i % kFiguresToARow) + 1);
    }
    g->addLayout(figureRows, row++, 0, 1, 4);
    g->addWidget(lblRs, row++, 0, 1, 4);
    std::tie(lblProgress, pb) = work::makeProgressWidgets(f, false);
    g->addWidget(lblProgress, row++, 0, 1, 4);
    g->addWidget(pb, row++, 0, 1, 4);

    cmdUpdate = new PushButton(QStringLiteral("&Update"), buttonBar());
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdBillPrint = new PushButton(QStringLiteral("Invoice"), buttonBar());
    cmdBillPrint->setObjectName(QStringLiteral("cmdBillPrint"));
    for (QPushButton* b : {cmdUpdate, cmdBillPrint}) {
        b->setAutoDefault(false);
        buttonBar()->layout()->addWidget(b);
    }

    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    m_work = new work::LongWork(this);
    m_work->showOn(lblProgress, pb, cmdUpdate);
    connect(cmdBillPrint, &QPushButton::clicked, this, [this] { printBill(); });
    // This signal also comes when code changes the selection, not only when the user does, so
    // filling the list or showing a record can run chooseTaxType too.
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] { chooseTaxType(); });
    // textEdited comes only from the user's typing, not from setText. chooseTaxType can therefore
    // fill the percentage boxes without a recalculation for each, and calls CalcBillTotals once
    // itself at the end.
    for (QLineEdit* box : {txtSGST_P, txtCGST_P, txtIGST_P, txtTCS_P, txtRoyaltyRate, txtRound})
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (Mode != Browse)
                CalcBillTotals();
        });
    handlers::onLeave(this, txtDate, [this] {
        if (Mode != Browse)
            IsValidDate(txtDate, true);
    });
    connect(grdItem, &Grid::afterEdit, this, [this](int r, int c) { itemEdited(r, c); });
    connect(grdItem, &Grid::beforeEdit, this, [this](int, int c, bool& cancel) {
        cancel = Mode == Browse || c == ColSr || c == ColUnit || c == ColRateWithout || c == ColAmt;
    });
    // An empty grid has no cell to type in, so entering it while adding or editing gives it a
    // first line. The lostFocus handler takes that line away again if it stays blank.
    connect(grdItem, &Grid::gotFocus, this, [this] {
        if (Mode != Browse && grdItem->rows() == grdItem->fixedRows())
            AppendItemRow();
    });
    connect(grdItem, &Grid::lostFocus, this, [this] {
        if (CallFrom == 1) // not while a material is being added
            return;
        // The row count from before the clean-up shows whether a line was dropped; the totals are
        // worked out again only then, and not in Browse.
        const int rows = grdItem->rows();
        RemoveBlankItemRows();
        // A dropped row may have held a quantity and an amount.
        if (Mode != Browse && grdItem->rows() != rows)
            CalcBillTotals();
    });
    connect(grdItem, &Grid::keyDown, this, [this](int key, Qt::KeyboardModifiers, bool& handled) {
        itemKey(key, handled);
    });
    connect(grdItem, &Grid::editorKeyDown, this,
            [this](int, Qt::KeyboardModifiers, const QString& text, bool& handled) { itemEditKey(text, handled); });
    // Return moves on only when no cell is being edited; during an edit the key is left to the
    // cell's editor.
    connect(grdItem, &Grid::returnPressed, this, [this] {
        if (!grdItem->isEditing())
            MoveToNextItemCell();
    });
}

QWidget* frmSales::firstField() const { return Mode == Editing ? static_cast<QWidget*>(txtDate) : cmbPcode; }

// The two lists come from different connections: parties from CnLocal(), tax types from
// connection(). The second column of each query is the value kept behind the shown name.
void frmSales::fillCombos()
{
    readLists(CnLocal(), {{cmbPcode, SqlCond(QStringLiteral("SELECT Pname, Pcode FROM PartyMaster ORDER BY Pname")),
                           QStringLiteral("Pcode")}});
    readLists(connection(),
              {{cmbType, SqlCond(QStringLiteral("SELECT Tname, Type FROM GstType ORDER BY Id")), QStringLiteral("Type")}});
}

// When the window was opened for one chosen bill, it takes its own rights before the records are
// read, and editing starts only once the opening is over, if those rights allow it. Otherwise it
// reads the newest bill of the year.
void frmSales::loadRecords()
{
    if (CallFrom == 2) {
        takeOwnRights(QStringLiteral("frmSales"));
        EntryWindow::loadRecords();
        afterOpening([this] { editIfAllowed(); });
        return;
    }
    readNewest(Filter, QStringLiteral("InvoiceNo"));
}

// The bill print dialog on the bill shown, its number preselected.
void frmSales::printBill()
{
    if (!CheckInternetConnection())
        return;
    // The request takes the number and date from the boxes as they stand on screen, not from the
    // stored bill.
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
    r.BillType = QStringLiteral("SALES");
    r.BillDate = ParseDate(txtDate->text());
    r.InvString = txtInvno->text();
    showPrintDialog(this, QStringLiteral("frmBillPrinting"), r);
}

// The computed boxes, and the e-invoice reference, which only the result
// import writes.
void frmSales::lockComputed()
{
    // Called after the base class has set up adding or editing, so that these boxes end up
    // read-only whatever it did to them. The royalty rate, TCS percentage and rounding are left
    // out because the user types them and the totals follow.
    for (QLineEdit* box : {txtSGST_P, txtCGST_P, txtIGST_P, txtSGST_A, txtCGST_A, txtIGST_A, txtTotalTrips, txtAckNo,
                           txtAckDate, txtIrn, txtSignedQRCode})
        box->setReadOnly(true);
}

void frmSales::afterAdd()
{
    lblInvId->clear();
    txtDate->setText(FormatDate(QDate::currentDate()));
    txtAckDate->clear();
    txtRoyaltyRate->setText(FormatAmount(Decimal::fromDouble(ls().CompanyUperT)));
    lockComputed();
    // The tax type is chosen again: the boxes were emptied.
    chooseTaxType();
}

// Any text in the IRN box other than spaces counts as registered. The message is shown here, so a
// caller that gets true only has to return.
bool frmSales::refusesUploaded()
{
    if (txtIrn->text().trimmed().isEmpty())
        return false;
    Ui::MsgBox(sales::RegisteredBillMessage(txtAckNo->text()), Ui::Icon::Critical, Ui::Buttons::Ok,
               QStringLiteral("E-Invoice"));
    return true;
}

void frmSales::onEdit()
{
    // With no bill shown the method ends before the IRN is looked at, so no e-invoice message
    // appears over an empty window.
    if (lblID->text().isEmpty() || refusesUploaded())
        return;
    EntryWindow::onEdit();
    lockComputed();
}

void frmSales::onSave()
{
    // CallFrom is noted before the base class saves, so the test below rests on how the window was
    // opened and not on what saving leaves behind. Mode being Browse afterwards is taken as a
    // finished save; if it is still in entry, the chosen bill's Id is kept for the next attempt.
    const bool drillDown = CallFrom == 2;
    EntryWindow::onSave();
    if (drillDown && Mode == Browse)
        ls().ViewSelectedId.clear();
}

void frmSales::onCancel()
{
    if (CallFrom == 2)
        ls().ViewSelectedId.clear();
    EntryWindow::onCancel();
}

// The IRN test here sees only what is on screen. DeleteBill decides again inside the transaction,
// and its refusal comes back in change.
void frmSales::onDelete()
{
    if (refusesUploaded() || lblID->text().isEmpty())
        return;
    // The Id is read before deleteShown runs, because the label may be empty once the bill is
    // gone, as the test at the end allows for.
    const int id = int(ValInt(lblID->text()));
    // The bill goes with its lines, its challans back to unbilled, in the
    // delete's transaction; refused when another station registered or
    // deleted it since it was shown.
    sales::BillChange change;
    const bool deleted = deleteShown({}, [&](Connection& c) {
        change = sales::DeleteBill(c, id);
        // A refusal is an answer and not a database failure, so the connection's error is cleared
        // and the function returns false, which leaves the bill undeleted. The reason is kept in
        // change, which is declared outside the function, and told only after deleteShown has
        // returned, so no transaction waits on a message box.
        if (change.refused())
            c.clearError();
        return change.done();
    });
    if (change.refused())
        tellRefusal(change);
    // Only a delete that left no bill on screen moves to another one; after a refusal the same
    // bill stays shown.
    if (deleted && lblID->text().isEmpty())
        onMove(QStringLiteral("L"));
}

void frmSales::tellRefusal(const sales::BillChange& change)
{
    Ui::MsgBox(change.message, change.icon, Ui::Buttons::Ok, change.title);
}

// Everything from the former type is cleared first, so no percentage or flag of it survives. Then
// there are three ends: a blank name sets a refusal in m_tax, a failed read puts the error number
// in m_taxNotRead, and a good read fills the flags and percentages. The refusal and the failed
// read are kept apart so that a lost connection is not taken for a wrong tax type.
void frmSales::chooseTaxType()
{
    const QString name = cmbType->currentText();
    txtSGST_P->setText(QStringLiteral("0.00"));
    txtCGST_P->setText(QStringLiteral("0.00"));
    txtIGST_P->setText(QStringLiteral("0.00"));
    GST_P = Decimal();
    IsVat = IsIGst = false;
    m_tax = billtax::TaxPercents();
    m_taxNotRead.reset();
    if (name.trimmed().isEmpty())
        m_tax.refusal = QStringLiteral("Select valid Tax Type"); // no bill without a tax type
    billtax::SaleTaxRows rows;
    if (!name.isEmpty() && !billtax::LoadSaleTaxRows(connection(), name, &rows)) {
        m_taxNotRead = entry::errNumFor(connection());
    } else if (!name.isEmpty()) {
        IsVat = rows.type.vatyn;
        IsIGst = rows.type.cstyn;
        m_tax = rows.percents();
        // When the type's rows give no usable percentages, the boxes stay at 0.00 and GST_P at
        // zero, while m_tax keeps the refusal.
        if (m_tax.ok()) {
            GST_P = m_tax.gstP;
            txtSGST_P->setText(FormatAmount(m_tax.sgstP));
            txtCGST_P->setText(FormatAmount(m_tax.cgstP));
            txtIGST_P->setText(FormatAmount(m_tax.igstP));
        }
    }
    // The totals are worked out on every path, including the failed ones, so that amounts from the
    // former tax type do not stay beside percentages of zero.
    CalcBillTotals();
}
