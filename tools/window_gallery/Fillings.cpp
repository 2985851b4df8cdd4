#include "Fillings.h"

#include "Gallery.h"
#include "GalleryData.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/work/LongWork.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace gallery {
namespace {

// The long work a press began (a Detail) ends before the picture, and the
// lists being read while their windows answer fill, as the clerk waits for
// them.
void worksEnded()
{
    const auto running = [] {
        if (GridFeed::readsUnderWay() > 0)
            return true;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (const work::LongWork* w : top->findChildren<work::LongWork*>())
                if (w->running())
                    return true;
        return false;
    };
    while (running())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// The request of the main window's "Invoice Print" (the bill print windows).
SlipPrintRequest invoiceMenuRequest()
{
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
    r.BillType = QStringLiteral("SALES");
    r.BillDate = FirstDayOfMonth(QDate::currentDate());
    return r;
}

// The request of the challan window's slip buttons, over the whole year.
SlipPrintRequest challanRequest()
{
    SlipPrintRequest r;
    r.PrintingName = r.BillType = QStringLiteral("Royal");
    r.FileName = QStringLiteral("RoyaltyPass");
    r.xDbc = QStringLiteral("RCHL");
    r.strFltr = {.dbc = QStringLiteral("RCHL"), .yearId = ls().YearCode, .from = ls().FinYearFrom,
                 .to = ls().FinYearTo};
    return r;
}

// A report window over the year with a name typed into one of its lists.
Filling report(const char* window, const char* list, const char* name)
{
    Filling f{QLatin1String(window),
              {type("txtFDate", kYearFrom), type("txtTDate", kYearTo), type(list, QLatin1String(name)), press("cmdDetail")},
              QStringLiteral("grdReport"),
              5};
    f.allColumns = false;
    return f;
}

// A sales statement over the year of a party ticked in its party list (the
// party box lists only the parties ticked there).
Filling partyStatement(const char* window, const char* party)
{
    Filling f{QLatin1String(window),
              {type("txtFDate", kYearFrom), type("txtTDate", kYearTo), press("chkParty"),
               tick("grdParty", QLatin1String(party)), press("cmdDetail")},
              QStringLiteral("grdReport"),
              5};
    f.allColumns = false;
    return f;
}

// A return window with the book numbers and the royalty paid typed, as the
// clerk types them from the month's pass books.
Filling bookNumbers(const char* window)
{
    return {QLatin1String(window),
            {type("txtBookNoF", QStringLiteral("B7")), type("txtBookNoT", QStringLiteral("B9")),
             type("txtRoyalTi", QStringLiteral("2500"))},
            {},
            0};
}

const std::vector<Filling>& described()
{
    static const std::vector<Filling> table = {
        {"frmBillGeneration", {press("cmdDetail")}, "grdParty", 15},
        {"frmBillPrintingSelect", {}, "grdBill", 25, invoiceMenuRequest()},
        {"frmBillPrinting", {press("chkSelect")}, "grdBill", 5, invoiceMenuRequest()},
        {"frmEInvoice", {type("txtFDate", kYearFrom), type("txtTDate", kYearTo), press("cmdDetail")}, "grdReport", 25},
        {"frmSales", {}, "grdItem", 10}, // opens on the newest bill, the one of many lines
        {"frmCSale", {}, "grdItem", 5},
        {"frmReNumVoucher", {}, "grdReport", 5},
        {"frmReProcessSales", {type("txtFDate", kYearFrom), type("txtTDate", kYearTo)}, {}, 0},
        // The bill runs list their documents once the To-date box is left.
        {"frmCashBillGen", {type("cmbPcode", QStringLiteral("CASH A/C")), type("txtFDate", kYearFrom),
                            type("txtTDate", kYearTo)}, "grdReport", 1},
        {"frmBillGenCarting", {type("txtFDate", kYearFrom), type("txtTDate", kYearTo)}, "grdParty", 1},
        {"frmBillGenerationPlace", {type("txtFDate", kYearFrom), type("txtTDate", kYearTo)}, "grdParty", 1},
        {"frmBillGenerationCASH", {type("txtFDate", kYearFrom), type("txtTDate", kYearTo)}, "grdParty", 1},
        // The carting statements: the first party of the list ticked (Space), then Detail.
        {"rptCartingStatment", {type("txtFDate", kYearFrom), type("txtTDate", kYearTo), press("chkParty"),
                                type("grdParty", QStringLiteral(" ")), press("cmdDetail")}, "grdReport", 5},
        {"frmPartyCartingStatment", {type("txtFDate", kYearFrom), type("txtTDate", kYearTo), press("chkParty"),
                                     type("grdParty", QStringLiteral(" ")), press("cmdDetail")}, "grdReport", 5},
        // A party's monthly summary holds a row per material and the total:
        // three with the sample's two materials, whatever the screen.
        {"rptPMonthlyItemSummary", {type("txtFDate", kYearFrom), type("txtTDate", kYearTo), press("cmdDetail")}, {}, 0},
        // The output windows of a report grid, given a report's grid
        // (Samples.cpp): the columns listed, or no list of their own.
        {"frmGridFormat", {}, "grdColumns", 6},
        {"frmPrintOption", {}, {}, 0},
        {"frmExport", {}, {}, 0},
        {"frmFlxGridPrint", {}, {}, 0},
        {"frmFontDesign", {}, {}, 0},
        {"frmWinPreview", {}, {}, 0}, // a report's first page drawn
        // Report windows that need a name besides the period: the regular
        // customer, the quarry of the older passes or of the inward passes,
        // the first plant.
        partyStatement("rptSalesStatement", "PARTY 1 CONSTRUCTION"),
        partyStatement("rptSalesStatementHorizantal", "PARTY 1 CONSTRUCTION"),
        report("rptRoyaltiPatrak", "cmbMcode", "OLD QUARRY"),
        report("rptOutwardProduction", "cmbMcode", "QUARRY 4"),
        report("rptPlantStockStatement", "cmbPcode", "PLANT 1"),
        bookNumbers("frmFormHPrint"),
        bookNumbers("frmFormHPrintAvak"),
        bookNumbers("frmExportSheet"),
    };
    return table;
}

// Sales Bill Entry opened from the bill selection window: Enter on the
// newest bill, the one of many lines.
const std::vector<Route>& routes()
{
    static const std::vector<Route> table = {
        {"frmSales",
         {"frmBillPrintingSelect", {open("grdBill", kNewestBill)}, "grdBill", 0, invoiceMenuRequest()},
         "grdItem",
         10},
    };
    return table;
}

QString expand(const QString& text)
{
    QString t = text;
    t.replace(kYearFrom, FormatDate(ls().FinYearFrom));
    t.replace(kYearTo, FormatDate(ls().FinYearTo));
    t.replace(kNewestBill, newestSampleBill());
    return t;
}

void key(QWidget* to, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, k, m, text);
    QApplication::sendEvent(to, &up);
}

// Clicks the row named in the list, then ticks it with Space and leaves the
// list with Tab, or opens it with Enter; a fault when the list has no such
// row.
QString clickRow(QWidget* target, const Step& s)
{
    auto* list = qobject_cast<Grid*>(target);
    if (!list)
        return QStringLiteral("%1 is not a list").arg(s.object);
    const QString name = expand(s.text);
    int row = -1;
    for (int r = list->fixedRows(); r < list->rows() && row < 0; ++r)
        for (int c = 0; c < list->cols() && row < 0; ++c)
            if (list->textMatrix(r, c) == name)
                row = r;
    if (row < 0)
        return QStringLiteral("%1 lists no \"%2\"").arg(s.object, name);
    const QModelIndex at = list->model()->index(row - list->fixedRows(), 1);
    list->setFocus(Qt::MouseFocusReason);
    list->scrollTo(at);
    const QPoint centre = list->visualRect(at).center();
    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(t, centre, list->viewport()->mapToGlobal(centre), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &click);
    }
    settle(0);
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("%1 does not take the focus").arg(s.object);
    if (s.kind == Step::Open) {
        key(focus, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        return {};
    }
    key(focus, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    key(focus, Qt::Key_Tab);
    return {};
}

} // namespace

Step press(const char* object) { return {Step::Press, QLatin1String(object), {}}; }
Step type(const char* object, const QString& text) { return {Step::Type, QLatin1String(object), text}; }
Step tick(const char* list, const QString& name) { return {Step::Tick, QLatin1String(list), name}; }
Step open(const char* list, const QString& name) { return {Step::Open, QLatin1String(list), name}; }

std::optional<Filling> fillingFor(const QString& name, const QWidget* w)
{
    for (const Filling& f : described())
        if (f.window == name)
            return f;
    // A slip dialog lists its documents in its number boxes, not in a list.
    if (dynamic_cast<const SlipPrintWindow*>(w))
        return Filling{name, {}, {}, 0, challanRequest()};
    // A report window: the year's period, then "&Detail".
    const auto* detail = w->findChild<QAbstractButton*>(QStringLiteral("cmdDetail"));
    if (!detail || detail->text() != QLatin1String("&Detail"))
        return std::nullopt;
    Filling f{name, {}, {}, 5, {}};
    f.allColumns = false;
    if (w->findChild<QWidget*>(QStringLiteral("txtFDate")) && w->findChild<QWidget*>(QStringLiteral("txtTDate")))
        f.steps = {type("txtFDate", kYearFrom), type("txtTDate", kYearTo)};
    f.steps.push_back(press("cmdDetail"));
    return f;
}

void giveRequest(QWidget* w, const Filling& f)
{
    if (!f.request)
        return;
    if (auto* slip = dynamic_cast<SlipPrintWindow*>(w))
        slip->setSlipPrint(*f.request);
}

QStringList runSteps(QWidget* w, const Filling& f)
{
    QStringList faults;
    for (const Step& s : f.steps) {
        auto* target = w->findChild<QWidget*>(s.object);
        if (!target || !target->isVisible() || !target->isEnabled()) {
            faults << QStringLiteral("%1 cannot be reached to fill the window").arg(s.object);
            continue;
        }
        if (s.kind == Step::Tick || s.kind == Step::Open) {
            if (const QString fault = clickRow(target, s); !fault.isEmpty())
                faults << fault;
        } else if (s.kind == Step::Press) {
            auto* b = qobject_cast<QAbstractButton*>(target);
            if (!b) {
                faults << QStringLiteral("%1 is not a button").arg(s.object);
                continue;
            }
            if (b->focusPolicy() & Qt::ClickFocus)
                b->setFocus(Qt::MouseFocusReason);
            b->click();
            worksEnded();
        } else {
            target->setFocus(Qt::MouseFocusReason);
            settle(0);
            QWidget* focus = QApplication::focusWidget();
            if (!focus) {
                faults << QStringLiteral("%1 does not take the focus").arg(s.object);
                continue;
            }
            key(focus, Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : expand(s.text))
                key(focus, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            // Leaving the box runs its checks.
            key(focus, Qt::Key_Tab);
        }
        settle();
    }
    return faults;
}

std::vector<Route> routesTo(const QString& name)
{
    std::vector<Route> out;
    for (const Route& r : routes())
        if (r.window == name)
            out.push_back(r);
    return out;
}

QAbstractItemView* filledList(QWidget* w, const Filling& f)
{
    if (!f.list.isEmpty())
        return w->findChild<QAbstractItemView*>(f.list);
    QAbstractItemView* largest = nullptr;
    for (auto* g : w->findChildren<Grid*>())
        if (g->isVisible() && (!largest || g->width() * g->height() > largest->width() * largest->height()))
            largest = g;
    return largest;
}

} // namespace gallery
