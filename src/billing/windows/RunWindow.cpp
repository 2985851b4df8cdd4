/*
 * Holds what windows that make bills in a run have in common: the period boxes, the list with its
 * tick column, the run and close buttons, and the figures of a bill made. A window builds its
 * controls first, then its first showing gathers the reads that fill the boxes and starts them
 * together. The run button waits for those reads, and runAndTell does the work through the
 * window's LongWork and reports how it ended. addRunButtons makes that LongWork, so it has to come
 * before startRead and runAndTell. Closing the window saves the period for next time.
 */
#include "RunWindow.h"

#include "billing/run/RunNumbers.h"
#include "core/LoginState.h"
#include "core/contracts/WindowRights.h"
#include "core/entry/ClsEntry.h"
#include "core/routines/Dates.h"
#include "core/routines/NumberBoxes.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "core/work/LongWork.h"
#include "masters/base/MasterFields.h"
#include "masters/lists/frmHelp.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/TypedText.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "report_output/settings/ReportSettings.h"

#include <QComboBox>
#include <QRadioButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace runwindow {

namespace {

// Runs the action on F1 in the widget, the key taken.
class F1Key : public QObject {
public:
    // The parent owns the filter, so it lives as long as the widget it is installed on.
    F1Key(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The key is read after the type test, because the cast to QKeyEvent holds only for key
        // events. False lets the event go on to the widget.
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1)
            return false;
        m_action();
        // True ends the event here, so the widget itself never sees the F1 press.
        return true;
    }

private:
    std::function<void()> m_action;
};

} // namespace

// Works in two stages: the boxes get the financial year and today's date at once, and the returned
// read later puts the kept period over them. billDate is used in the first stage alone and is not
// captured, so it may be gone by the time the read ends.
entry::BoxFeed::Read periodRead(const QString& window, QLineEdit* from, QLineEdit* to, QLineEdit* billDate,
                                std::function<void()> read)
{
    from->setText(FormatDate(ls().FinYearFrom));
    to->setText(FormatDate(ls().FinYearTo));
    billDate->setText(FormatDate(QDate::currentDate()));
    // The texts are remembered as they stand after the defaults went in, so any difference later
    // means somebody changed a box. The boxes are held by QPointer because the window may be
    // closed before the read is done.
    return report_output::keptPeriodRead(
        window, [from = QPointer<QLineEdit>(from), to = QPointer<QLineEdit>(to), shownFrom = from->text(),
                 shownTo = to->text(), read = std::move(read)](const report_output::ReportSettingsStore::Period& kept) {
            // Called before the early return below, so the caller learns that the read is over
            // even when the kept dates are not used.
            read();
            if (!from || !to || from->text() != shownFrom || to->text() != shownTo)
                return; // typed meanwhile
            // Each end is taken by itself: a kept period with no valid From leaves the start of
            // the financial year standing.
            if (kept.from.isValid())
                from->setText(FormatDate(kept.from));
            if (kept.to.isValid())
                to->setText(FormatDate(kept.to));
        });
}

void savePeriod(const QString& window, QLineEdit* from, QLineEdit* to)
{
    const QDate f = ParseDate(from->text());
    const QDate t = ParseDate(to->text());
    // Both ends must be readable dates; with one of them empty or mistyped nothing is saved.
    if (f.isValid() && t.isValid())
        report_output::savePeriodAsWindowCloses(CnYear(), window, f, t);
}

void warnBillDate(QLineEdit* billDate, QLineEdit* to)
{
    const QDate bill = ParseDate(billDate->text());
    // A Bill Date equal to the To Date passes. This is a warning and no more: the date stays in
    // the box and nothing is stopped.
    if (bill.isValid() && bill < ParseDate(to->text()))
        Ui::MsgBox(QStringLiteral("Bill Date should be greater than equal to ") + to->text(), Ui::Icon::Critical,
                   Ui::Buttons::Ok, QStringLiteral("Enter Valid Date"));
}

// A click on the heading of the tick column ticks or unticks the whole list; clicks on other
// headings do nothing.
void connectTickAll(Grid* grid, int selectCol)
{
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid, [grid, selectCol](int c) {
        if (c != selectCol)
            return;
        GridModel* m = grid->gridModel();
        const int first = grid->fixedRows();
        // With headings alone there is no first data row to take the state from.
        if (grid->rows() <= first)
            return;
        // The first data row decides for the whole list. With rows ticked, unticked, ticked, a
        // click unticks them all, and the next click ticks them all.
        const Qt::CheckState s = m->checkState(first, selectCol) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        for (int r = first; r < grid->rows(); ++r)
            m->setCheckState(r, selectCol, s);
    });
}

// Adds the progress widgets, the two buttons and the window's LongWork, in that order from top to
// bottom for the visible parts. The progress bar and both buttons are handed back through pb, run
// and close, which must not be null; frameName may be.
QFrame* addRunButtons(QDialog* window, QBoxLayout* outer, const QString& runCaption, const char* runName,
                      const QString& closeCaption, const char* closeName, QProgressBar** pb, QPushButton** run,
                      QPushButton** close, const std::function<void()>& onRun, const char* frameName)
{
    QLabel* step = nullptr;
    std::tie(step, *pb) = work::makeProgressWidgets(window);
    outer->addWidget(step);
    outer->addWidget(*pb);
    auto* frame = new QFrame(window);
    if (frameName)
        frame->setObjectName(QLatin1String(frameName));
    auto* buttons = new QHBoxLayout(frame);
    buttons->setContentsMargins(0, 0, 0, 0);
    *run = new PushButton(runCaption, frame);
    (*run)->setObjectName(QLatin1String(runName));
    *close = new PushButton(closeCaption, frame);
    (*close)->setObjectName(QLatin1String(closeName));
    for (QPushButton* b : {*run, *close}) {
        // In a dialog an auto-default button is pressed by Enter, so without this Enter in a date
        // box could start a run.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addWidget(frame);
    // The run makes bills: nothing is asked or run without the right to.
    // It takes the boxes' lists whole: it waits for them, saying so (those
    // whose read failed read again); when they cannot be read it runs
    // nothing (told).
    QObject::connect(*run, &QPushButton::clicked, window, [window, onRun, step] {
        if (!mayAddSalesBills(window->windowTitle()))
            return;
        // Looks among the direct children, where the RunWindow constructor puts its BoxFeed. A
        // window without one has no lists to wait for and runs at once.
        auto* boxes = window->findChild<entry::BoxFeed*>(QString(), Qt::FindDirectChildrenOnly);
        if (!boxes) {
            onRun();
            return;
        }
        // The step label is borrowed for the waiting message, so its visibility and text are kept
        // here and given back by putBack.
        const bool shown = step->isVisible();
        const QString said = step->text();
        // Called on both ends of the wait, good or failed. The QPointer covers a label that was
        // destroyed while the lists were still being read.
        const auto putBack = [step = QPointer<QLabel>(step), shown, said] {
            if (step && !shown)
                step->hide();
            else if (step)
                step->setText(said);
        };
        step->setText(QStringLiteral("Reading the lists"));
        step->show();
        boxes->whenRead(
            [onRun, putBack] {
                // The label is put back before the run starts, so that the run's own step text is
                // not overwritten afterwards.
                putBack();
                onRun();
            },
            putBack);
    });
    // Goes through close() so that the window's closeEvent runs, which is where a RunWindow saves
    // its period.
    QObject::connect(*close, &QPushButton::clicked, window, [window] { window->close(); });
    (new work::LongWork(window))->showOn(step, *pb, *close);
    return frame;
}

// Ties the checks to leaving the boxes. From is only checked; leaving To with a valid date is what
// carries the date on and lists again.
void connectPeriod(const handlers::Owner& window, QLineEdit* from, QLineEdit* to, QLineEdit* billDate,
                   const std::function<void()>& list)
{
    handlers::onLeave(window, from, [from] { IsValidDate(from, true); });
    handlers::onLeave(window, to, [to, billDate, list] {
        if (!IsValidDate(to, true))
            return;
        // Replaces whatever Bill Date held, a typed one too, so a different Bill Date has to be
        // entered after To. It is set before list(), which therefore finds the new date in the
        // box.
        billDate->setText(to->text());
        list();
    });
    handlers::onLeave(window, billDate, [billDate, to] { warnBillDate(billDate, to); });
}

// Gives grid row numbers, not positions in the data: with one heading row, ticks on the first and
// third entries give 1 and 3. An empty result means that nothing is ticked.
std::vector<int> tickedRows(Grid* grid, int selectCol)
{
    std::vector<int> rows;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        if (grid->gridModel()->checkState(r, selectCol) == Qt::Checked)
            rows.push_back(r);
    return rows;
}

bool mayAddSalesBills(const QString& title)
{
    // The right asked for is that of frmSales, whatever window the run belongs to; title serves
    // only as the heading of the message.
    if (contracts::rightsOfWindow(QStringLiteral("frmSales")).rights.CanAdd)
        return true;
    Ui::MsgBox(QStringLiteral("You have no right to add sales bills."), Ui::Icon::Critical, Ui::Buttons::Ok, title);
    return false;
}

// True means the run ended without a result to look at and the user has been told, so the caller
// must stop. False means the work ran to its end, which may still be a refusal or a database error
// for tellOutcome to tell.
bool tellCancelled(work::LongWork::Outcome outcome, const work::LongWork& run)
{
    if (outcome == work::LongWork::Outcome::Cancelled) {
        Ui::MsgBox(QStringLiteral("Bill Generation Cancelled. No bill was made."), Ui::Icon::Information,
                   Ui::Buttons::Ok, QStringLiteral("Cancelled"));
        return true;
    }
    if (outcome == work::LongWork::Outcome::NoConnection) {
        ClsEntry().GenerateErr(run.error().num, run.error().desc);
        return true;
    }
    return false;
}

bool tellOutcome(const billrun::Result& result, const entry::ErrNumDesc& dbError, const RunEnd& end)
{
    if (!result.ok) {
        // A database error is told with the number and text from the connection's side; any other
        // failure carries its own message, title and kind in the refusal.
        if (result.dbError)
            ClsEntry().GenerateErr(dbError.num, dbError.desc);
        else
            Ui::MsgBox(result.refusal.message, result.refusal.notice ? Ui::Icon::Information : Ui::Icon::Critical,
                       Ui::Buttons::Ok, result.refusal.title);
        return false;
    }
    // The messages come one after the other: the notices of the run, then one for each bill with a
    // rate problem, then the report. The bills are already made by then, so none of these stops
    // anything.
    for (const billrun::Refusal& n : result.notices)
        Ui::MsgBox(n.message, n.notice ? Ui::Icon::Information : Ui::Icon::Critical, Ui::Buttons::Ok, n.title);
    for (const billrun::AppliedBill& b : result.bills)
        if (b.rateProblem)
            Ui::MsgBox(QStringLiteral("Their Is Rate Problem In Bill No '%1'\n Please Check Your Bill From Bill Entry")
                           .arg(b.number),
                       Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Rate Not Define"));
    Ui::MsgBox(billrun::RunReport(result, end.text), Ui::Icon::Information, Ui::Buttons::Ok, end.title);
    return true;
}

// Makes the group of captions and figures, laid out in `across` pairs to a row. across must be at
// least 1, as the positions are divided by it.
QGroupBox* BillFigures::build(QWidget* parent, int across)
{
    auto* work = new QGroupBox(parent);
    auto* form = new QGridLayout(work);
    int at = 0;
    // A caption and its field (a box, or boxes in a row), `across` to a row.
    auto place = [&](QLabel* caption, QWidget* field) {
        // Each pair takes two grid columns. With across 3, the fifth pair (at = 4) goes to row 1,
        // columns 2 and 3.
        form->addWidget(caption, at / across, 2 * (at % across));
        form->addWidget(field, at / across, 2 * (at % across) + 1);
        ++at;
    };
    auto caption = [&](const QString& text, const char* name = nullptr) {
        auto* l = new QLabel(text, work);
        if (name)
            l->setObjectName(QLatin1String(name));
        return l;
    };
    // Boxes that are not typed are read-only: they are results, and show() writes them. The width
    // is cut to eight digits and two decimals in the current font, with a little room for the
    // frame.
    auto box = [&](const char* name, bool typed) {
        QLineEdit* b = masters::textBox(work, name, 20);
        b->setReadOnly(!typed);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("99999999.99")) + 12);
        return b;
    };
    auto figure = [&](const char* name) {
        auto* l = new QLabel(work);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Boxes side by side, a text between them where one is given.
    auto row = [&](QWidget* a, const QString& between, QWidget* b) {
        // The boxes were made as children of the group; adding them to this layout moves them
        // under w, so the pair takes a single cell in place().
        auto* w = new QWidget(work);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        if (!between.isEmpty())
            h->addWidget(new QLabel(between, w));
        h->addWidget(b);
        return w;
    };
    // The fields are all made before the first place() call, because place() hands the pointers to
    // the layout at once.
    lblTotQty = figure("lblTotQty");
    lblTotAmt = figure("lblTotAmt");
    txtDis_p = box("txtDis_p", true);
    txtDis_a = box("txtDis_a", false);
    txtFrt_A = box("txtFrt_A", true);
    txtOth_D = box("txtOth_D", true);
    txtOth_A = box("txtOth_A", true);
    txtExc_P = box("txtExc_P", false);
    txtExc_A = box("txtExc_A", false);
    txtRGST_P = box("txtRGST_P", false);
    txtRGST_A = box("txtRGST_A", false);
    txtDMF_P = box("txtDMF_P", false);
    txtDMF_A = box("txtDMF_A", false);
    lblVAT = figure("lblVAT");
    txtSGST_A = box("txtSGST_A", false);
    txtCGST_A = box("txtCGST_A", false);
    txtIGST_A = box("txtIGST_A", false);
    txtRound = box("txtRound", false);
    lblNetAmt = figure("lblNetAmt");
    lblRoyal = caption(QStringLiteral("+ Royalti/Ton :"), "lblRoyal");
    place(caption(QStringLiteral("Total Qty :")), lblTotQty);
    place(caption(QStringLiteral("Total :")), lblTotAmt);
    place(caption(QStringLiteral("Discount % :")), row(txtDis_p, QString(), txtDis_a));
    place(caption(QStringLiteral("Freight :")), txtFrt_A);
    place(caption(QStringLiteral("Other :")), row(txtOth_D, QString(), txtOth_A));
    place(lblRoyal, row(txtExc_P, QString(), txtExc_A));
    place(caption(QStringLiteral("+ GST On Roylty :")), row(txtRGST_P, QStringLiteral("%"), txtRGST_A));
    place(caption(QStringLiteral("+ DMF On Roylty :")), row(txtDMF_P, QStringLiteral("%"), txtDMF_A));
    place(caption(QStringLiteral("Taxable :")), lblVAT);
    place(caption(QStringLiteral("SGST :")), txtSGST_A);
    place(caption(QStringLiteral("CGST :")), txtCGST_A);
    place(caption(QStringLiteral("IGST :")), txtIGST_A);
    place(caption(QStringLiteral("Round Off :")), txtRound);
    place(caption(QStringLiteral("Net Amount :")), lblNetAmt);
    // These four start at 0.00; the other boxes and figures stay empty until show() fills them or,
    // for the typed ones, the user does.
    for (QLineEdit* b : {txtDis_p, txtExc_P, txtRGST_P, txtDMF_P})
        b->setText(QStringLiteral("0.00"));
    return work;
}

// Puts the two read-only grids side by side, empty but for their heading row; show() adds the
// rows.
QWidget* BillFigures::grids(QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto grid = [&](const char* name, const std::vector<std::pair<QString, int>>& cols) {
        auto* g = new Grid(w);
        g->setObjectName(QLatin1String(name));
        // Columns and rows have to exist before the headings and widths are set in them.
        g->setCols(int(cols.size()));
        g->setFixedRows(1);
        g->setRows(1);
        g->setEditable(false);
        for (int c = 0; c < int(cols.size()); ++c) {
            g->setTextMatrix(0, c, cols[size_t(c)].first);
            g->setColWidthTwips(c, cols[size_t(c)].second);
        }
        g->widenToContents(); // the headings whole in the screen's font
        g->setRowsShown(3);
        // Taken after widenToContents, so the minimum covers the widened columns and not just the
        // widths given below.
        g->setMinimumWidth(g->widthForCols());
        h->addWidget(g);
        return g;
    };
    // The order is that of the cells in show(), which adds ten to a row; a column added or moved
    // here needs the same change there.
    grdItem = grid("grdItem", {{QStringLiteral("Place"), 700},
                               {QStringLiteral("Item Name"), 900},
                               {QStringLiteral("T/B"), 450},
                               {QStringLiteral("Quantity"), 950},
                               {QStringLiteral("Rate\nWith Tax"), 950},
                               {QStringLiteral("Basic\nPrice"), 950},
                               {QStringLiteral("Basic\nAmount"), 1100},
                               {QStringLiteral("SGST\n(%)"), 650},
                               {QStringLiteral("CGST\n(%)"), 650},
                               {QStringLiteral("IGST\n(%)"), 650}});
    grdTax = grid("grdTax", {{QStringLiteral("GST On"), 1100},
                             {QStringLiteral("SGST %"), 750},
                             {QStringLiteral("SGST Amt"), 950},
                             {QStringLiteral("CGST %"), 750},
                             {QStringLiteral("CGST Amt"), 950},
                             {QStringLiteral("IGST %"), 750},
                             {QStringLiteral("IGST Amt"), 950}});
    return w;
}

// Writes one bill into the grids and figures. The typed boxes txtDis_p, txtFrt_A, txtOth_D and
// txtOth_A are left alone, as they hold the user's entries.
void BillFigures::show(const billrun::WorkingBill& bill, const Decimal& royaltyPerTon)
{
    const billtax::SummaryTotals& t = bill.totals;
    // Cutting the grid back to its heading drops the rows of the bill shown before; otherwise the
    // new lines would be added below them.
    grdItem->setRows(grdItem->fixedRows());
    // The first cell, Place, is left blank for these lines. Rates with tax and basic prices show
    // three decimals, unlike the amounts.
    for (const billrun::WorkingLine& l : bill.lines)
        grdItem->addRow({QString(), l.item, l.unit, FormatQty(l.qty), Format(l.rateWithTax, u"######0.000"),
                         Format(l.basic, u"######0.000"), FormatAmount(l.amount), FormatAmount(l.sgstP),
                         FormatAmount(l.cgstP), FormatAmount(l.igstP)});
    grdTax->setRows(grdTax->fixedRows());
    // The summary row builds its own cells, told whether the bill is within the state.
    for (const GstSummaryRow& r : t.gst.rows)
        grdTax->addRow(r.cells(bill.intraState));
    lblTotQty->setText(FormatQty(t.totalQty));
    lblTotAmt->setText(FormatAmount(t.total));
    txtDis_a->setText(FormatAmount(t.discount));
    txtExc_P->setText(FormatAmount(royaltyPerTon));
    txtExc_A->setText(FormatAmount(t.royalty));
    // No GST or DMF is charged on the royalty.
    for (QLineEdit* b : {txtRGST_P, txtRGST_A, txtDMF_P, txtDMF_A})
        b->setText(FormatAmount(Decimal()));
    lblVAT->setText(FormatAmount(t.taxable));
    txtSGST_A->setText(FormatAmount(t.gst.sgst));
    txtCGST_A->setText(FormatAmount(t.gst.cgst));
    txtIGST_A->setText(FormatAmount(t.gst.igst));
    txtRound->setText(FormatAmount(t.roundOff));
    lblNetAmt->setText(FormatAmount(t.billAmt));
}

// Makes a function that fits the `before` argument of runAndTell. It reads *last when it is
// called, not when it is made, so the run can fill that bill in between. It holds a plain pointer
// to this object, which must therefore outlive the run.
std::function<void(const billrun::Result&)> BillFigures::showAfter(std::shared_ptr<const billrun::WorkingBill> last,
                                                                   const Decimal& royaltyPerTon)
{
    return [this, last, royaltyPerTon](const billrun::Result& result) {
        // After a failed run, or one that made no bill, the figures on the screen stay as they
        // were.
        if (result.ok && !result.bills.empty())
            show(*last, royaltyPerTon);
    };
}

// These three read the box at the moment of the call, so a run that needs fixed values has to take
// them before it starts. They touch widgets and belong on the window's own thread.
Decimal BillFigures::discountP() const { return Decimal::fromText(txtDis_p->text()); }
Decimal BillFigures::freight() const { return Decimal::fromText(txtFrt_A->text()); }
Decimal BillFigures::other() const { return Decimal::fromText(txtOth_A->text()); }

} // namespace runwindow

// The BoxFeed is a direct child of the window, which is how the run button finds it. The name does
// more than label the object: the period is kept under it.
RunWindow::RunWindow(QWidget* parent, const QString& name, const QString& title)
    : QDialog(parent), m_boxes(new entry::BoxFeed(this))
{
    setObjectName(name);
    setWindowTitle(title);
}

// The layout makes the frame the parent of the fields, so they are destroyed with it.
QGroupBox* RunWindow::parameterFrame(const std::vector<std::pair<QString, QWidget*>>& rows)
{
    auto* frame = new QGroupBox(QStringLiteral("[ Periodical Parameters ]"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* form = new QFormLayout(frame);
    for (const auto& [caption, field] : rows)
        form->addRow(caption, field);
    return frame;
}

// Makes the parameter boxes of a material run and hands each back through its pointer, none of
// which may be null. The boxes are only made here: usePeriod, useNumber and the fill calls give
// them their behaviour.
QGroupBox* RunWindow::materialParameters(QLineEdit** from, QLineEdit** to, QLineEdit** billDate, QLineEdit** number,
                                         QComboBox** type, QComboBox** salesAccount, QLineEdit** perTon,
                                         const QString& perTonCaption)
{
    *from = masters::textBox(this, "txtFDate", 10);
    *to = masters::textBox(this, "txtTDate", 10);
    *billDate = masters::textBox(this, "txtBillDate", 10);
    *number = masters::textBox(this, "txtInvno", 30, true);
    *type = masters::comboBox(this, "cmbType");
    *salesAccount = masters::comboBox(this, "cmbPcodec");
    *perTon = masters::textBox(this, "txtLabour", 12);
    // The pointers are copied into this list, so the boxes must exist by now. The row with an
    // empty caption puts the key hint right under the sales account box.
    return parameterFrame({{QStringLiteral("From Date"), *from},
                           {QStringLiteral("To Date"), *to},
                           {QStringLiteral("Bill Date"), *billDate},
                           {QStringLiteral("Next Bill No."), *number},
                           {QStringLiteral("Tax Type"), *type},
                           {QStringLiteral("Sales A/c "), *salesAccount},
                           {QString(), new QLabel(QStringLiteral("F3 For New "), this)},
                           {perTonCaption, *perTon}});
}

// Radio buttons with the same parent exclude one another, so the group box is what keeps the
// choice to one. None is checked here; the caller sets the first choice.
QGroupBox* RunWindow::invoiceTypes(bool across, QRadioButton** tax, QRadioButton** retail, QRadioButton** both,
                                   const std::function<void()>& chosen)
{
    auto* types = new QGroupBox(QStringLiteral("[ Invoce Type ]"), this);
    types->setObjectName(QStringLiteral("Frame1"));
    QBoxLayout* row = across ? static_cast<QBoxLayout*>(new QHBoxLayout(types)) : new QVBoxLayout(types);
    // Options and captions are matched by position, and the loop below counts to three; a further
    // type needs all three changed.
    const std::pair<QRadioButton**, const char*> options[] = {{tax, "optTax"}, {retail, "optRetail"}, {both, "optBoth"}};
    const QString captions[] = {QStringLiteral("Tax Invoice"), QStringLiteral("Retail Invoice"), QStringLiteral("Both")};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(captions[i], types);
        o->setObjectName(QLatin1String(options[i].second));
        row->addWidget(o);
        // clicked comes from the user and not from setChecked, so setting the first choice in code
        // does not call chosen. toggled would also fire for the button that loses the choice.
        connect(o, &QRadioButton::clicked, this, chosen);
        *options[i].first = o;
    }
    return types;
}

// Builds the list from its definition, with just the heading row; listRow adds the entries and a
// click on the selectCol heading ticks them.
Grid* RunWindow::addList(QBoxLayout* outer, const ListDef& def)
{
    auto* g = new Grid(this);
    g->setObjectName(QLatin1String(def.name));
    g->setCols(int(def.columns.size()));
    g->setFixedRows(1);
    g->setRows(1);
    // The grid as a whole is editable, and the loop below then opens to typing just the columns
    // marked Typed.
    g->setEditable(true);
    for (int c = 0; c < int(def.columns.size()); ++c) {
        const ListColumn& col = def.columns[size_t(c)];
        g->setTextMatrix(0, c, col.heading);
        // A width of 0 or less leaves the column at the grid's own default.
        if (col.twips > 0)
            g->setColWidthTwips(c, col.twips);
        g->setColHidden(c, col.use == ListColumn::Hidden);
        g->setColEditable(c, col.use == ListColumn::Typed);
    }
    runwindow::connectTickAll(g, def.selectCol);
    g->setRowsShown(5);
    g->setMinimumWidth(g->widthForCols());
    outer->addWidget(g, 1);
    return g;
}

// Has to be called before the window is first shown, since that is when the period is filled in.
// Without it no period is read or saved. billDate may be null for a window without one.
void RunWindow::usePeriod(QLineEdit* from, QLineEdit* to, QLineEdit* billDate)
{
    m_from = from;
    m_to = to;
    m_billDate = billDate;
}

void RunWindow::useNumber(QLineEdit* number, const QString& table, bool withBook)
{
    keepsNoInvisibleMarks(number);
    // textEdited comes from typing and not from setText, so a number put in by proposeNumber does
    // not count as typed.
    connect(number, &QLineEdit::textEdited, this, [this] { m_numberTyped = true; });
    handlers::onLeave(this, number, [number, table, withBook] {
        // The length check belongs to numbers that go into the book; when it refuses, the search
        // for a duplicate is left out.
        if (withBook && refusedTooLong(number, QStringLiteral("Invoice No"), false))
            return;
        bool ok = false;
        // An empty table name means there is no book to search. A number already taken is told
        // when the box is left, but it stays in the box.
        if (!table.isEmpty() && billrun::NumberInBook(CnYear(), table, number->text(), 0, &ok))
            Ui::MsgBox(billrun::NumberTakenMessage(), Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
    });
}

// F1 opens a help list for the query, and what is chosen there goes into the box.
void RunWindow::helpOnF1(QComboBox* box, const QString& head, const QString& sql)
{
    box->installEventFilter(new runwindow::F1Key(box, [this, box, head, sql] {
        // The help window is a child of this one and could be destroyed with it while it is open,
        // so the pointer is checked again before the delete.
        QPointer<frmHelp> help = new frmHelp(this);
        help->frmtop = 4500;
        help->frmleft = 0;
        help->frmhead = head;
        help->Qry = SqlCond(sql);
        // The choice comes back through the shared login state. Clearing it first keeps a value
        // left by an earlier help from being taken when this one is closed without a choice.
        ls().HelpSelectedValue.clear();
        Ui::showModal(help);
        if (help)
            delete help.data();
        const QString chosen = ls().HelpSelectedValue;
        // Nothing chosen leaves the box as it was; else the entry of that
        // name when the list has one, so its code goes with it.
        if (!chosen.isEmpty()) {
            // The match is on the whole text, without regard to case.
            const int at = box->findText(chosen, Qt::MatchFixedString);
            // With no match the index is -1, which clears the box; the chosen text has to be set
            // after that or it would be wiped.
            box->setCurrentIndex(at);
            if (at < 0)
                box->setEditText(chosen);
        }
        box->setFocus();
    }));
}

// Fills the box and selects its first entry, unless the user was quicker. Called from firstShown,
// the read is queued and not started yet.
void RunWindow::fillChoosingFirst(QComboBox* box, const QString& sql, const QString& idField)
{
    // Taken before the read, so that a different state when the list arrives shows that the box
    // was used in the meantime; then that text is kept. An empty list selects nothing.
    const entry::BoxFeed::Shown began = entry::BoxFeed::shown(box);
    readBoxes({{box, SqlCond(sql), idField, [box, began](const entry::BoxFeed::Shown& before) {
                    if (before != began)
                        entry::BoxFeed::keepText(box, before); // chosen or typed meanwhile
                    else if (box->count() > 0)
                        box->setCurrentIndex(0);
                }}},
              {});
}

// Reads the next number and shows it, unless one is typed while the read is under way. What was
// typed before this call does not count, because the flag is cleared first.
void RunWindow::proposeNumber(QLineEdit* number, std::function<QString(Connection& cn, bool* ok)> read)
{
    m_numberTyped = false;
    // Shared by the two steps below: the first, which has the connection, writes the number, and
    // the second, which has the box, shows it. Both run after this function has returned.
    auto proposed = std::make_shared<QString>();
    readBoxes({}, {{[read = std::move(read), proposed](Connection& cn) {
                        bool ok = false;
                        *proposed = read(cn, &ok);
                        return ok;
                    },
                    [this, number, proposed] {
                        if (m_numberTyped)
                            return; // typed while it was read
                        number->setText(*proposed);
                        // Told when the proposal really went into the box, not when a typed number
                        // was kept.
                        numberShown();
                    }}});
}

// While firstShown runs, the requests are collected and showEvent starts them as one batch; at any
// other time they start at once.
void RunWindow::readBoxes(QList<entry::BoxFeed::List> lists, QList<entry::BoxFeed::Read> reads)
{
    if (m_opening) {
        m_openingLists += lists;
        m_openingReads += reads;
        return;
    }
    m_boxes->start(CnYear(), std::move(lists), std::move(reads));
}

// Empties the list, reads through the window's LongWork and fills the list again. read gets the
// connection and a flag but no grid: it keeps its rows where fill can reach them.
void RunWindow::startRead(Grid* list, std::function<void(Connection& cn, bool* ok)> read, std::function<void()> fill)
{
    list->setRows(list->fixedRows());
    // Made by addRunButtons; it must have been called on this window, as the pointer is used
    // without a test.
    work::LongWork* longWork = findChild<work::LongWork*>();
    // Shared because both functions below outlive this call. It starts false, so a read that never
    // sets it counts as failed.
    auto ok = std::make_shared<bool>(false);
    longWork->start(
        [ok, read = std::move(read)](work::Progress& p) {
            p.step(QStringLiteral("Reading the list"));
            read(CnYear(), ok.get());
        },
        // Told by the window's long work itself, so it is there.
        [longWork, ok, fill = std::move(fill)](work::LongWork::Outcome outcome) {
            if (outcome == work::LongWork::Outcome::Cancelled)
                return; // the list stays empty
            // No connection and a failed query are told in the same way, and in both cases the
            // list stays empty.
            if (outcome == work::LongWork::Outcome::NoConnection || !*ok) {
                ClsEntry().GenerateErr(longWork->error().num, longWork->error().desc);
                return;
            }
            fill();
        });
}

// The tick columns start unticked, so a new row is left out of tickedRows until the user ticks it.
// The row number is returned for callers that set more of its cells.
int RunWindow::listRow(Grid* list, const QStringList& cells, const std::vector<int>& tickColumns)
{
    const int row = list->addRow(cells);
    for (int c : tickColumns)
        list->gridModel()->setCheckState(row, c, Qt::Unchecked);
    return row;
}

// Runs the bill making through the window's LongWork. On the way back `before` sees the result
// first, then the user is told, and `applied` follows after success alone.
void RunWindow::runAndTell(Grid* list, std::function<billrun::Result(const std::function<void(int)>& progress)> run,
                           std::function<void(const billrun::Result&)> before, runwindow::RunEnd end,
                           std::function<void()> applied)
{
    work::LongWork* longWork = findChild<work::LongWork*>();
    // One step for each entry: 6 rows with 1 heading row give 5. The lower bound of 1 keeps an
    // empty list from giving a progress range of 0.
    const int rows = std::max(1, list->rows() - list->fixedRows());
    auto result = std::make_shared<billrun::Result>();
    longWork->start(
        [result, rows, run = std::move(run)](work::Progress& p) {
            p.step(QStringLiteral("Making the bills"), rows);
            *result = run([&p](int done) { p.done(done); });
        },
        // Told by the window's long work itself, so it is there.
        [longWork, result, before = std::move(before), end = std::move(end),
         applied = std::move(applied)](work::LongWork::Outcome outcome) {
            // Cancelled or without a connection, neither `before` nor `applied` is called.
            if (runwindow::tellCancelled(outcome, *longWork))
                return;
            // Comes before the messages, so the figures are on the screen while the user reads
            // them. It gets failed results too and has to look at ok itself, as showAfter does.
            if (before)
                before(*result);
            if (runwindow::tellOutcome(*result, longWork->error(), end) && applied)
                applied();
        });
}

// Does the opening work on the first showing only; Qt sends this event again whenever a hidden
// window is shown once more.
void RunWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_loaded)
        return;
    m_loaded = true;
    // Takes the date for a window that has no Bill Date box. A local will do, since periodRead
    // writes to it before it returns and does not keep it.
    QLineEdit noBillDate;
    if (m_from && m_to) {
        // Stays true until the kept period has been read; closeEvent looks at it so that the
        // defaults of a window closed early do not replace the saved period.
        m_periodComing = true;
        // Queued ahead of what firstShown asks for, so the period stands first among the reads.
        m_openingReads << runwindow::periodRead(objectName(), m_from, m_to, m_billDate ? m_billDate : &noBillDate,
                                                [this] { m_periodComing = false; });
    }
    // Set around firstShown alone: it makes readBoxes collect. It must be false again before the
    // call below, which would otherwise queue the batch once more instead of starting it.
    m_opening = true;
    firstShown();
    m_opening = false;
    // The exchange empties the queues as it hands them over. With nothing asked for, no read is
    // started.
    if (!m_openingLists.isEmpty() || !m_openingReads.isEmpty())
        readBoxes(std::exchange(m_openingLists, {}), std::exchange(m_openingReads, {}));
}

void RunWindow::closeEvent(QCloseEvent* e)
{
    // A window that was never shown has no period of its own in the boxes, so m_loaded is asked as
    // well.
    if (m_loaded && !m_periodComing && m_from && m_to) // a period not yet read keeps the one saved before
        runwindow::savePeriod(objectName(), m_from, m_to);
    QDialog::closeEvent(e);
}
