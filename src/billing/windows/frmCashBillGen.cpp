/*
 * Lists the passes of a cash account for a period in a grid, lets the clerk correct weights, rates
 * and amounts, and bills the ticked rows in one run. The passes are read when the clerk leaves the
 * To Date box, and the account they were read for is remembered in m_listedAccount. The run takes
 * that account together with each ticked row's pass id, weight and rate as they stand in the grid.
 * When the run is over, the next bill number and the list are read again.
 */
#include "frmCashBillGen.h"

#include "RunWindow.h"
#include "billing/run/CashBillRun.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"
#include "platform/grid/Grid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds the boxes, the pass grid and the figures, then ties the handlers to them. Nothing is read
// from the database in the body itself; the boxes are filled in firstShown.
frmCashBillGen::frmCashBillGen(QWidget* parent)
    : RunWindow(parent, QStringLiteral("frmCashBillGen"), QStringLiteral("Cash Bill Generation"))
{
    auto* outer = new QVBoxLayout(this);
    lblHead = new QLabel(QStringLiteral("CASH SALES BILL GENERATION FROM ROYALY PASS"), this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblHead->setAlignment(Qt::AlignCenter);
    outer->addWidget(lblHead);

    auto* top = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    cmbPcode = masters::comboBox(this, "cmbPcode");
    cmbPcode->setToolTip(QStringLiteral("F2 For Help"));
    txtInvno = masters::textBox(this, "txtInvno", 30, true);
    cmbType = masters::comboBox(this, "cmbType");
    txtFDate = masters::textBox(this, "txtFDate", 10);
    txtTDate = masters::textBox(this, "txtTDate", 10);
    cmbPcodec = masters::comboBox(this, "cmbPcodec");
    cmbPcodec->setToolTip(QStringLiteral("F2 for Help"));
    left->addRow(QStringLiteral("Cash A/c :"), cmbPcode);
    left->addRow(QStringLiteral("Next Bill No. :"), txtInvno);
    left->addRow(QStringLiteral("Tax Type :"), cmbType);
    right->addRow(QStringLiteral("From Date :"), txtFDate);
    right->addRow(QStringLiteral("To Date :"), txtTDate);
    right->addRow(QStringLiteral("Sales A/c :"), cmbPcodec);
    right->addRow(QString(), new QLabel(QStringLiteral("F3 For New "), this));
    top->addLayout(left);
    top->addLayout(right);
    outer->addLayout(top);

    // The headings stand in the order of the column constants and of the ten texts listPasses
    // builds for a row. A column added or moved here must be changed in those places too, or
    // passEdited and the run would read the wrong cell.
    grdReport = addList(outer, {"grdReport",
                                ColSelect,
                                {{QStringLiteral("Select"), 660},
                                 {QStringLiteral("Date"), 1200},
                                 {QStringLiteral("Mines"), 2520},
                                 {QStringLiteral("Pass No"), 930},
                                 {QStringLiteral("Truck No"), 1470},
                                 {QStringLiteral("Material"), 1500},
                                 {QStringLiteral("Pass\nWeight"), 1080},
                                 {QStringLiteral("Party Name"), 2200},
                                 {QStringLiteral("Rate"), 1050},
                                 {QStringLiteral("Amount"), 1350}}});
    connect(grdReport, &Grid::afterEdit, this, [this](int row, int col) { passEdited(row, col); });

    outer->addWidget(figures.grids(this));
    outer->addWidget(figures.build(this, 4));

    fraControls = runwindow::addRunButtons(this, outer, QStringLiteral("&Generate Bill"), "cmdDetail",
                                           QStringLiteral("E&xit"), "cmdExit", &pb, &cmdDetail, &cmdExit,
                                           [this] { cmdDetail_Click(); }, "fraControls");
    // Leaving the account box refreshes the proposed number but keeps a number the clerk has
    // typed. It does not read the passes again, so the box can show another account than the one
    // listed.
    handlers::onLeave(this, cmbPcode, [this] {
        if (cmbPcode->currentText().trimmed().isEmpty())
            Ui::MsgBox(QStringLiteral("Select Valid Cash A/c"), Ui::Icon::None, Ui::Buttons::Ok, QString());
        else if (!numberTyped())
            showNextNumber();
    });
    useNumber(txtInvno);
    usePeriod(txtFDate, txtTDate, nullptr);
    handlers::onLeave(this, txtTDate, [this] { listPasses(); });
}

// Fills the account and tax type boxes, then proposes the first number. Accounts of actype 10 are
// offered as cash accounts and those of actype 11 as sales accounts.
void frmCashBillGen::firstShown()
{
    readBoxes({{cmbPcode, SqlCond(QStringLiteral("SELECT pname, pcode FROM pmast WHERE actype = 10")),
                QStringLiteral("pcode")}},
              {});
    fillChoosingFirst(cmbType, QStringLiteral("SELECT Tname, Type FROM GstType ORDER BY Type"), QStringLiteral("Type"));
    fillChoosingFirst(cmbPcodec, QStringLiteral("SELECT pname, pcode FROM pmast WHERE actype = 11"),
                      QStringLiteral("pcode"));
    showNextNumber();
}

// The number depends on the year label and not on the account chosen. The label is copied into the
// function handed over, which therefore does not look at the login state again.
void frmCashBillGen::showNextNumber()
{
    proposeNumber(txtInvno, [year = ls().YearLabel](Connection& cn, bool* ok) {
        return billrun::NextCashBillNumber(cn, year, ok);
    });
}

// Looks the account up by the name shown in the box. An empty result means the read failed, so a
// caller must not take it for account 0.
std::optional<int> frmCashBillGen::cashAccount() const
{
    bool ok = false;
    const QVariant pcode =
        CnYear().scalar(QStringLiteral("SELECT pcode FROM pmast WHERE pname = ?") + CnYear().dialect().limit(1),
                        {cmbPcode->currentText()}, &ok);
    if (!ok)
        return std::nullopt;
    return pcode.toInt();
}

// Reads the passes of the account and period into the grid. Each early return leaves both the rows
// and m_listedAccount untouched, so the two still belong together.
void frmCashBillGen::listPasses()
{
    if (!IsValidDate(txtFDate, true) || !IsValidDate(txtTDate, true))
        return;
    if (cmbPcode->currentText().trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Select Valid Cash A/c"), Ui::Icon::None, Ui::Buttons::Ok, QString());
        return;
    }
    // An account that could not be read lists nothing: the list shown stays
    // with its own account.
    const std::optional<int> found = cashAccount();
    if (!found) {
        Ui::MsgBox(QStringLiteral("The cash account could not be read.\n") + CnYear().errorText(), Ui::Icon::Critical);
        return;
    }
    m_listedAccount = *found;
    // The account and dates go into the reading function as copies, so it needs nothing from the
    // window's boxes.
    const int account = m_listedAccount;
    const QDate from = ParseDate(txtFDate->text()), to = ParseDate(txtTDate->text());
    readList<billrun::CashPass>(
        grdReport,
        [account, from, to](Connection& cn, bool* ok) { return billrun::CashPasses(cn, account, from, to, ok); },
        [](const billrun::CashPass& p) {
            // The first text is blank because that cell is the Select tick. The pass id is not
            // shown; it is kept as the row's data, where cmdDetail_Click finds it.
            return QStringList{QString(), FormatDate(p.date), p.mine, p.rpno, p.truck, p.material,
                               FormatQty(p.weight), p.party, FormatAmount(p.rate), FormatAmount(p.amount)};
        },
        {ColSelect}, [this](int row, const billrun::CashPass& p) { grdReport->gridModel()->setRowData(row, p.id); });
}

// A weight or rate typed sets the amount; an amount typed sets the rate.
void frmCashBillGen::passEdited(int row, int col)
{
    // The weight is read after the edit, so a new weight is multiplied by the rate already in the
    // row. Edits in other columns change nothing here. The amount itself is not sent to the run: a
    // typed amount reaches the bill through the rate worked out from it, as that rate is shown in
    // the cell.
    const Decimal weight = Decimal::fromText(grdReport->textMatrix(row, ColWeight));
    if (col == ColWeight || col == ColRate)
        grdReport->setTextMatrix(row, ColAmount,
                                 FormatAmount(billtax::PassAmount(weight, Decimal::fromText(grdReport->textMatrix(row, ColRate)))));
    else if (col == ColAmount)
        grdReport->setTextMatrix(row, ColRate,
                                 FormatAmount(billtax::PassRate(weight, Decimal::fromText(grdReport->textMatrix(row, ColAmount)))));
}

// Gathers the request from the window and the ticked rows, then hands it to the run.
void frmCashBillGen::cmdDetail_Click()
{
    // With no rows there is nothing to bill and no message is shown. Past this point a list has
    // been read, so m_listedAccount is set.
    if (grdReport->rows() <= grdReport->fixedRows())
        return;
    if (IsBlankField(cmbPcodec, QStringLiteral("Sales A/c")))
        return;
    billrun::CashBillRequest rq;
    // The account whose passes were listed, whatever the box shows now.
    rq.cashAccount = m_listedAccount;
    rq.salesAccount = cmbPcodec->currentData().toInt();
    rq.taxTypeName = cmbType->currentText();
    rq.from = ParseDate(txtFDate->text());
    rq.to = ParseDate(txtTDate->text());
    rq.yearLabel = ls().YearLabel;
    rq.firstNumber = txtInvno->text().trimmed();
    // Tells the run whether firstNumber is the window's own proposal or one the clerk typed.
    rq.numberProposed = !numberTyped();
    rq.royaltyPerTon = Decimal::fromDouble(ls().CompanyUperT);
    rq.discountP = figures.discountP();
    rq.freight = figures.freight();
    rq.other = figures.other();
    for (int r : runwindow::tickedRows(grdReport, ColSelect))
        rq.passes.push_back({int(grdReport->gridModel()->rowData(r)), Decimal::fromText(grdReport->textMatrix(r, ColWeight)),
                             Decimal::fromText(grdReport->textMatrix(r, ColRate))});
    // The run fills this bill and the figures show it afterwards. Both hold a share of it, so it
    // outlives this method's local variable if need be.
    auto last = std::make_shared<billrun::WorkingBill>();
    // The request is copied into the run, not moved, because its royaltyPerTon is still read for
    // showAfter in the same call. The function is mutable as it sets the progress callback on its
    // own copy.
    runAndTell(
        grdReport,
        [rq, last](const std::function<void(int)>& progress) mutable {
            rq.progress = progress;
            return billrun::GenerateCashBills(CnYear(), rq, last.get());
        },
        figures.showAfter(last, rq.royaltyPerTon), {QStringLiteral("Generate Bill"), QStringLiteral("CASH BILL")},
        [this] {
            // The number is proposed afresh before the passes are listed, and listing them also
            // sets m_listedAccount to the account the box shows by then.
            showNextNumber();
            listPasses();
        });
}
