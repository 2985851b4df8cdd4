/*
 * Entry window for carting sales invoices, kept in CSAL with their lines in ciled. The constructor
 * names the tables for EntryWindow and connects the fields, so that editing a line, the tax type,
 * the other charges or the tripwise tick leads to new totals. Display loads a stored bill and
 * afterAdd prepares a new one; both raise m_calc while they fill fields, which keeps the handlers
 * that test it quiet. Save and onDelete pass the work to olderbills inside a transaction and read
 * the outcome from a CartingChange. The text of lblID is the link between them: it holds the id of
 * the bill that onDelete removes.
 */
#include "frmCSale.h"

#include "billing/older/CartingBillStore.h"
#include "billing/tax/TaxTypeLoader.h"
#include "core/LoginState.h"
#include "core/contracts/SlipPrintRequest.h"
#include "core/entry/ColumnLimits.h"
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
#include "platform/WindowHandlers.h"
#include "platform/grid/Grid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using namespace masters;

namespace {

QLabel* figureLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

// An empty optional means that no name was obtained, which afterAdd reports as an error; it is not
// the same as a name that is blank.
std::optional<QString> typeName(Connection& cn, int type)
{
    return LookupValue(cn, QStringLiteral("GstTypeC"), QStringLiteral("Tname"), QStringLiteral("Type = ?"), {type});
}

} // namespace

frmCSale::frmCSale(QWidget* parent) : EntryWindow(parent)
{
    setObjectName(QStringLiteral("frmCSale"));
    setWindowTitle(QStringLiteral("Carting Sales Invoice"));
    Table = QStringLiteral("CSAL");
    KeyField = QStringLiteral("Id");
    // The same dbc condition stands on the bills here, on their lines and in the view query. All
    // three have to agree, or the window would list or touch records of another kind.
    Filter = SqlCond(QStringLiteral("dbc = 'CSAL'"));
    RecordLines = {{QStringLiteral("ciled"), QStringLiteral("MastId"), QString(), SqlCond("dbc = 'CSAL'")}};
    Caption = QStringLiteral("Carting Sales Entry");
    // Bills are listed by date, then by invoice number in the dialect's number order, and Id
    // settles the order of equal numbers.
    ViewQuery = SqlCond(QStringLiteral("SELECT Id, Invno, Date, BillBookNo, (SELECT pname FROM pmast WHERE pcode = "
                                       "CSAL.Pcode) AS customer, Amount FROM CSAL WHERE dbc = 'CSAL' "
                                       "ORDER BY Date, ")
                        + CnYear().dialect().numberOrder(QStringLiteral("Invno")) + QStringLiteral(", Id"));

    QWidget* f = form();
    auto* g = new QGridLayout(f);
    Toolbar1 = new QToolBar(f);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    QAction* print = Toolbar1->addAction(QStringLiteral("Invoice"));
    print->setObjectName(QStringLiteral("cmdInvoice"));
    connect(print, &QAction::triggered, this, [this] { printBill(); });
    g->addWidget(Toolbar1, 0, 0, 1, 6);

    txtInvNo = codeBox(f, "txtInvNo", 30, true);
    txtDate = textBox(f, "txtDate", 10);
    txtBillbookno = codeBox(f, "txtBillbookno", 30);
    cmbPcode = comboBox(f, "cmbPcode");
    onLineAddKey(cmbPcode, QStringLiteral("frmPMast"));
    cmbPcodec = comboBox(f, "cmbPcodec");
    onLineAddKey(cmbPcodec, QStringLiteral("frmPMast"));
    cmbType = comboBox(f, "cmbType");
    txtTrno = codeBox(f, "txtTrno", 50, true);
    txtPlace = textBox(f, "txtPlace", 100);
    txtFDate = textBox(f, "txtFDate", 10);
    txtTDate = textBox(f, "txtTDate", 10);
    txtRMK1 = textBox(f, "txtRMK1", 200);
    txtRMK2 = textBox(f, "txtRMK2", 200);
    chkTrip = checkBox(f, "chkTrip", QStringLiteral("Tripwise"));
    int row = 1;
    // Lays one row of caption and widget pairs, two grid columns to a pair, so the third pair
    // lands in columns 4 and 5 and three pairs fill the six columns. A null caption leaves its
    // column empty but still takes the space, which keeps the widgets aligned.
    auto place = [&](std::initializer_list<std::pair<QString, QWidget*>> cells) {
        int c = 0;
        for (const auto& [caption, w] : cells) {
            if (!caption.isNull())
                g->addWidget(new QLabel(caption, f), row, c);
            g->addWidget(w, row, c + 1);
            c += 2;
        }
        ++row;
    };
    place({{QStringLiteral("Invoice No :"), txtInvNo},
           {QStringLiteral("Bill Date :"), txtDate},
           {QStringLiteral("Book No"), txtBillbookno}});
    place({{QStringLiteral("Party Name :"), cmbPcode},
           {QStringLiteral("Sales A/c :"), cmbPcodec},
           {QStringLiteral("Tax Type :"), cmbType}});
    // Column 3 is where the sales account box stands in the row above, so the hint appears right
    // under it.
    g->addWidget(new QLabel(QStringLiteral("F3 For New A/c"), f), row++, 3);
    place({{QStringLiteral("Truck No :"), txtTrno},
           {QStringLiteral("Site :"), txtPlace},
           {QString(), chkTrip}});
    place({{QStringLiteral("From Date :"), txtFDate}, {QStringLiteral("To Date :"), txtTDate}});
    place({{QStringLiteral("Remarks :"), txtRMK1}, {QString(), txtRMK2}});

    grdItem = new Grid(f);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    grdItem->setProperty("entryGrid", true);
    grdItem->setCols(ItemCols);
    grdItem->setFixedRows(1);
    // Only the heading row exists at first; bill lines come below it.
    grdItem->setRows(1);
    const char* headings[ItemCols] = {"Material Name", "Carting Description", "Total\nTrips", "Quantity", "Unit",
                                      "Rate\nWith GST", "Rate Per\nUnit", "Amount", "SGST\n(%)", "CGST\n(%)",
                                      "IGST\n(%)"};
    const int widths[ItemCols] = {1785, 4305, 600, 1065, 705, 1095, 1095, 1485, 855, 840, 750};
    for (int c = 0; c < ItemCols; ++c) {
        grdItem->setTextMatrix(0, c, QLatin1String(headings[c]));
        grdItem->setColWidthTwips(c, widths[c]);
    }
    // These four are not for typing. The beforeEdit handler below refuses the same columns, so a
    // column opened for entry has to be changed in both places.
    for (int c : {ColRate, ColSgst, ColCgst, ColIgst})
        grdItem->setColEditable(c, false);
    // Ties the text typed in these three columns to the ciled columns that store it, so that an
    // entry keeps to what the table can hold.
    entry::limitToColumns(grdItem, QStringLiteral("ciled"),
                          {{ColMaterial, "IName"}, {ColSite, "Site"}, {ColUnit, "rateper"}});
    grdItem->setEditable(true);
    grdItem->setAutoAddRow(true, ColSite);
    grdItem->setMinimumHeight(150);
    // The row is remembered before it is counted on, because the stretch set at the end must go to
    // the item list and not to the row after it.
    const int grdRow = row;
    g->addWidget(grdItem, row++, 0, 1, 6);

    grdTax = new Grid(f);
    grdTax->setObjectName(QStringLiteral("grdTax"));
    grdTax->setCols(7);
    grdTax->setFixedRows(1);
    grdTax->setRows(1);
    const char* taxHeadings[7] = {"GST On", "SGST %", "SGST Amt", "CGST %", "CGST Amt", "IGST %", "IGST Amt"};
    // The seven columns side by side within the list's width.
    const int taxWidths[7] = {1095, 840, 1095, 840, 1095, 840, 1095};
    for (int c = 0; c < 7; ++c) {
        grdTax->setTextMatrix(0, c, QLatin1String(taxHeadings[c]));
        grdTax->setColWidthTwips(c, taxWidths[c]);
    }
    grdTax->setMinimumWidth(480);
    grdTax->setMaximumHeight(150);

    lblTotAmt = figureLabel(f, "lblTotAmt");
    txtOth_D = textBox(f, "txtOth_D", 100);
    txtOth_A = numberBox(f, "txtOth_A", 14, Entry::Decimal);
    lblVAT = figureLabel(f, "lblVAT");
    txtSGST_A = numberBox(f, "txtSGST_A", 14, Entry::Decimal);
    txtCGST_A = numberBox(f, "txtCGST_A", 14, Entry::Decimal);
    txtIGST_A = numberBox(f, "txtIGST_A", 14, Entry::Decimal);
    txtRound = numberBox(f, "txtRound", 8, Entry::Decimal);
    lblNetAmt = figureLabel(f, "lblNetAmt");
    // The tax amounts and the rounding are results, so they are shown in boxes but not typed. The
    // other charges stay open, and typing there recalculates the totals.
    for (QLineEdit* box : {txtSGST_A, txtCGST_A, txtIGST_A, txtRound})
        box->setReadOnly(true);
    auto* figures = new QGridLayout;
    int fr = 0;
    // Adds one line to the figures: caption in column 0, the amount in column 2, and between them
    // an optional widget, used for the text that describes the other charges.
    auto figure = [&](const QString& caption, QWidget* w, QWidget* before = nullptr) {
        figures->addWidget(new QLabel(caption, f), fr, 0);
        if (before)
            figures->addWidget(before, fr, 1);
        figures->addWidget(w, fr, 2);
        ++fr;
    };
    figure(QStringLiteral("Carting  Amount :"), lblTotAmt);
    figure(QStringLiteral("+ Others :"), txtOth_A, txtOth_D);
    figure(QStringLiteral("GST On :"), lblVAT);
    figure(QStringLiteral("+ SGST :"), txtSGST_A);
    figure(QStringLiteral("+ CGST :"), txtCGST_A);
    figure(QStringLiteral("+ IGST :"), txtIGST_A);
    figure(QStringLiteral("Round Off :"), txtRound);
    figure(QStringLiteral("Net Amount :"), lblNetAmt);
    // The tax list and the figures share one grid row, three columns each, so the row is counted
    // on only when the second has been added.
    g->addWidget(grdTax, row, 0, 1, 3);
    g->addLayout(figures, row++, 3, 1, 3);

    g->setRowStretch(grdRow, 1);
    resize(1040, 660);

    // Filling the box from code also changes its index. The m_calc test keeps Display and afterAdd
    // from setting off a new tax choice halfway through their work.
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] {
        if (Mode != Browse && !m_calc)
            chooseTaxType();
    });
    connect(txtOth_A, &QLineEdit::textChanged, this, [this] {
        if (Mode != Browse)
            CalcCartingTotals();
    });
    // A change of the tick works out the lines again, except those for which ownFigures holds;
    // these keep what they have. The totals follow once after the loop, not after each line.
    connect(chkTrip, &QCheckBox::toggled, this, [this] {
        if (Mode == Browse || m_calc)
            return;
        for (int r = grdItem->fixedRows(); r < grdItem->rows(); ++r)
            if (!ownFigures(r))
                lineFigures(r);
        CalcCartingTotals();
    });
    // The order of the tests matters: the date is parsed for the lock check only when it is valid.
    // A date in a locked period puts the focus back on the box, so the user cannot simply move on
    // from it.
    handlers::onLeave(this, txtDate, [this] {
        if (Mode != Browse && IsValidDate(txtDate, true) && IsDataLocked(QStringLiteral("CSAL"), ParseDate(txtDate->text())))
            txtDate->setFocus();
    });
    // The three tax percentages are the last columns, so one comparison covers them. In Browse
    // mode no cell opens at all.
    connect(grdItem, &Grid::beforeEdit, this, [this](int, int c, bool& cancel) {
        cancel = Mode == Browse || c == ColRate || c >= ColSgst;
    });
    connect(grdItem, &Grid::afterEdit, this, [this](int r, int c) { itemEdited(r, c); });
    connect(grdItem, &Grid::keyDown, this, [this](int key, Qt::KeyboardModifiers, bool& handled) {
        itemKey(key, handled);
    });
    // Enter moves on only when no cell is being edited, so that the key is left to the editor
    // while one is open.
    connect(grdItem, &Grid::returnPressed, this, [this] {
        if (!grdItem->isEditing())
            moveToNextCartingCell();
    });
}

void frmCSale::fillCombos()
{
    Connection& cn = connection();
    // Both account boxes offer the whole of pmast, the party by name and the sales account by
    // code. Where names are equal the code decides, which keeps their order the same at each
    // reading.
    readLists(cn, {{cmbPcode,
                    SqlCond(QStringLiteral("SELECT pname, pcode FROM pmast ORDER BY %1, pcode")
                                .arg(cn.dialect().textOrder(QStringLiteral("pname")))),
                    QStringLiteral("pcode")},
                   {cmbPcodec, SqlCond(QStringLiteral("SELECT pname, pcode FROM pmast ORDER BY pcode")),
                    QStringLiteral("pcode")},
                   {cmbType,
                    SqlCond(QStringLiteral("SELECT Tname, Type FROM GstTypeC ORDER BY %1, Type")
                                .arg(cn.dialect().textOrder(QStringLiteral("Tname")))),
                    QStringLiteral("Type")}});
}

void frmCSale::Display(Recordset& r)
{
    Connection& cn = connection();
    // The bill is edited only as stored, lines and all.
    const auto notRead = [&] { shownInPart(cn); };
    bool ok = false;
    // The read has two ways to give no bill. With ok false it failed and the window is marked as
    // shown in part; with ok true the bill is not there. Either way the method ends at the test
    // below, before any field is changed.
    const std::optional<older::CartingBill> b =
        older::cartingBill(cn, int(ValInt(r.text(QStringLiteral("Id")))), &ok);
    if (!ok)
        notRead();
    if (!b)
        return;
    // From here to the reset below the fields are filled from the record. Without the flag,
    // setting the tax type or the tripwise tick while editing would recalculate from lines only
    // partly loaded.
    m_calc = true;
    lblID->setText(QString::number(b->id));
    txtInvNo->setText(b->invno);
    txtDate->setText(FormatDate(b->date));
    txtFDate->setText(FormatDate(b->fDate));
    txtTDate->setText(FormatDate(b->tDate));
    txtTrno->setText(b->trNo);
    txtBillbookno->setText(b->billBookNo);
    showInCombo(cmbType, shownValue(typeName(cn, b->type), cn));
    showInCombo(cmbPcode, shownValue(older::partyName(cn, b->pcode), cn));
    showInCombo(cmbPcodec, shownValue(older::partyName(cn, b->pcodeC), cn));
    txtOth_D->setText(b->othD);
    txtOth_A->setText(FormatAmount(b->othA));
    txtRMK1->setText(b->rmk);
    txtRMK2->setText(b->rmk1);
    txtPlace->setText(b->place);
    // Drops the lines of the bill shown before, keeping the heading. Otherwise the new lines would
    // be added below the old ones.
    grdItem->setRows(grdItem->fixedRows());
    QList<older::CartingLine> lines;
    // Lines that could not all be read also mark the bill as shown in part, so that it is not
    // saved back with some of them missing.
    if (!older::cartingLines(cn, b->id, &lines))
        notRead();
    for (const older::CartingLine& l : lines)
        showLine(l);
    // The tick is derived from the lines and so has to wait until they are all in the grid.
    tickTripwiseByLines();
    readTaxType();
    m_calc = false;
    // The totals are worked out once, after the lines and tax type are in place and the flag is
    // down.
    CalcCartingTotals();
}

void frmCSale::afterAdd()
{
    Connection& cn = connection();
    m_calc = true;
    // The last bill means the one with the highest Id, not the latest date or number. With no bill
    // stored yet, the date, account and type are left alone.
    const std::optional<older::CartingBill> last =
        older::readFirst(cn, older::cartingBillTable(), Filter, QStringLiteral("Id DESC"));
    if (last) {
        // The last bill's credit account and type offered again; names that
        // could not be read are told and left for the clerk to choose.
        txtDate->setText(FormatDate(last->date));
        std::optional<QString> credit, type;
        // The second name is read only if the first was. If the account fails, neither box gets a
        // name, and the error is told once and not twice.
        if (!(credit = older::partyName(cn, last->pcodeC)) || !(type = typeName(cn, last->type)))
            entry().GenerateErr(cn);
        showInCombo(cmbPcodec, credit.value_or(QString()));
        showInCombo(cmbType, type.value_or(QString()));
    }
    // The period starts as today for both ends, unlike the bill date, which follows the last bill.
    txtFDate->setText(FormatDate(QDate::currentDate()));
    txtTDate->setText(FormatDate(QDate::currentDate()));
    // A number that could not be read is told, the box left empty.
    bool ok = false;
    txtInvNo->setText(older::proposedNumber(cn, older::cartingEntrySeries(ls().YearCode), &ok));
    m_calc = false;
    if (!ok)
        entry().GenerateErr(cn);
    // The type was set while m_calc kept its handler quiet, so the tax choice is applied here by
    // hand, after the flag is down.
    chooseTaxType();
}

// The request names the bill by the date and number now in the boxes, not by its id.
void frmCSale::printBill()
{
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = QStringLiteral("CSAL");
    r.BillType = QStringLiteral("CARTING");
    r.BillDate = ParseDate(txtDate->text());
    r.InvString = txtInvNo->text();
    showPrintDialog(this, QStringLiteral("frmBillPrinting"), r);
}

bool frmCSale::Save()
{
    // Nothing is written until the window's checks pass and the bill and its lines could be built
    // from the fields.
    if (!checkBeforeSave())
        return false;
    older::CartingBill bill;
    QList<older::CartingLine> lines;
    if (!billFromWindow(&bill, &lines))
        return false;
    olderbills::CartingChange change;
    bool failedUntold = false; // a failure the database said nothing of: told once the save is undone
    // What the function returns decides whether the save stands. The outcome is kept in change,
    // outside the function, so that messages can wait until the transaction has ended and no
    // dialog holds it open.
    const bool saved = saveInTransaction([&](Connection& c) {
        change = olderbills::SaveCartingBill(c, bill, lines);
        // A refusal is a rule that was not met and not a database failure, so the error state is
        // cleared and only the refusal's own message is shown.
        if (change.outcome == olderbills::CartingChange::Refused)
            c.clearError();
        else if (change.outcome == olderbills::CartingChange::DbError && c.errorText().isEmpty())
            failedUntold = true;
        return change.done();
    });
    if (failedUntold)
        Ui::MsgBox(change.message, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
    if (!saved) {
        // When the number is already taken, the focus goes to the number box, the field to change
        // before saving again. Other refusals leave the focus where it is.
        if (change.outcome == olderbills::CartingChange::Refused) {
            Ui::MsgBox(change.message, change.numberTaken ? Ui::Icon::Critical : Ui::Icon::Information,
                       Ui::Buttons::Ok, change.title);
            if (change.numberTaken)
                txtInvNo->setFocus();
        }
        return false;
    }
    // The label now names the saved bill, so a delete straight after the save acts on it.
    lblID->setText(QString::number(bill.id));
    if (change.tripsFreed > 0)
        Ui::MsgBox(olderbills::CartingTripsFreedMessage(change.tripsFreed), Ui::Icon::Information, Ui::Buttons::Ok,
                   QStringLiteral("Carting Trips"));
    // Saving and cancelling both end the selection made in the view; a refused save returns
    // earlier and keeps it.
    if (CallFrom == 2)
        ls().ViewSelectedId.clear();
    return true;
}

void frmCSale::onDelete()
{
    // An empty label means that no stored bill is shown, so there is nothing to delete.
    if (lblID->text().isEmpty())
        return;
    const int id = int(ValInt(lblID->text()));
    // The bill goes with its lines and its ledger lines, the party balances
    // restored, in the delete's one transaction.
    olderbills::CartingChange change;
    const bool deleted = deleteShown({}, [&](Connection& c) {
        change = olderbills::DeleteCartingBill(c, id);
        // As in Save, a refusal is cleared from the connection here and told only after the
        // transaction is over.
        if (change.outcome == olderbills::CartingChange::Refused)
            c.clearError();
        return change.done();
    });
    if (change.outcome == olderbills::CartingChange::Refused)
        Ui::MsgBox(change.message, Ui::Icon::Information, Ui::Buttons::Ok, change.title);
    // The window moves to another record only when the delete went through; a refused one leaves
    // the bill on show.
    if (deleted)
        onMove(QStringLiteral("L"));
}

void frmCSale::onCancel()
{
    if (CallFrom == 2)
        ls().ViewSelectedId.clear();
    EntryWindow::onCancel();
}

// Entry starts at the party, because afterAdd has already proposed the invoice number.
QWidget* frmCSale::firstField() const { return cmbPcode; }
