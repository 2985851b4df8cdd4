// What single report windows do of their own, driven as their users drive
// them: the horizontal statement of one party (a column per material, its
// item summary, the difference option); the vertical statement built again
// for the paper when Print is pressed; direct grid printing only from a row
// that holds something; the windows that take their saved column design only
// after Grid Format; the weighbridge statement narrowed to the trucks ticked in its truck list.
#include "Keys.h"
#include "PdfText.h"
#include "StandIns.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/ReportOutputWindows.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportWindow.h"
#include "tst_report_typing.h"
#include "tst_reports_fixture.h"
#include "tst_sales_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using reports::ReportWindow;
using qotest::child;

namespace {

using qotest::openReport;

void typeMay(ReportWindow* w)
{
    QVERIFY(qotest::WindowDriver::fill(child<QLineEdit>(w, "txtFDate"), QStringLiteral("01052024")));
    QVERIFY(qotest::WindowDriver::fill(child<QLineEdit>(w, "txtTDate"), QStringLiteral("31052024")));
}

// May typed, a party ticked in the party list.
void mayOfParty(ReportWindow* w, const QString& party)
{
    typeMay(w);
    qotest::pickParties(w, {party});
}

void press(ReportWindow* w, const char* button) { qotest::WindowDriver::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }

void choose(ReportWindow* w, const char* option)
{
    auto* b = child<QRadioButton>(w, option);
    qotest::WindowDriver::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
}

QStringList entries(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

QStringList captions(const Grid& g)
{
    QStringList out;
    for (int c = 0; c < g.cols(); ++c)
        out << g.textMatrix(0, c);
    return out;
}

// Short names and their order: DUST before 20 MM.
bool nameMaterials()
{
    return CnYear().exec("UPDATE ItemMaster SET ShortName = '20 MM', OrderNo = 2 WHERE Id = 21")
           && CnYear().exec("UPDATE ItemMaster SET ShortName = 'DUST', OrderNo = 1 WHERE Id = 22");
}

// A column design saved for a report by Grid Format: its first column
// captioned `caption`, shown.
bool saveFirstCaption(const QString& report, const QString& caption)
{
    Connection& y = CnYear();
    const QString show = y.dialect().ident(QStringLiteral("Show"));
    return y.exec(QStringLiteral("INSERT INTO tbReportDesign (Report, srno, Field, Width, %1, colno) VALUES (?, 0, ?, 1200, 1, 0)")
                      .arg(show),
                  {report, caption});
}

} // namespace

class tst_report_window_rules : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WindowRegistry::clear();
        registerReportOutputWindows();
        registerReportWindows();
        AppEnv::forceInternet(true);
    }
    void cleanup()
    {
        ls().SuperSupervisorMode = false;
        AppEnv::forceInternet(std::nullopt);
        Printers::setPdfOutputFile(QString());
        WindowRegistry::clear();
    }

    void horizontalStatement_data() { QO_ENGINE_DATA(); }
    void horizontalStatement();
    void printBuildsTheStatementAgain();
    void directPrintFromAFilledRow_data();
    void directPrintFromAFilledRow();
    void designAfterGridFormatOnly_data();
    void designAfterGridFormatOnly();
    void tickedTrucksNarrowTheStatement_data() { QO_ENGINE_DATA(); }
    void tickedTrucksNarrowTheStatement();
    void partySummaryKeepsItsLists();
    void purchaseSummaryListsOfTheOpening();
    void continueNoteOnFullPages_data();
    void continueNoteOnFullPages();
    void dailySalesSelectionLists();
    void boxesCompleteOrNot_data();
    void boxesCompleteOrNot();
    void emptyReportOnPaper_data();
    void emptyReportOnPaper();
    void wrongDateToldOnce_data();
    void wrongDateToldOnce();
    void truckTypedWithMarks_data();
    void truckTypedWithMarks();
};

// SHREE BUILDERS' May: a column per material the party took under the
// option, the pass tons in the weighing's own column, a total row, and the
// item summary with its unit beside the quantity; the difference option
// (supervisor mode) gives the difference tons and their materials; a party
// picked from the list is shown without Detail.
void tst_report_window_rules::horizontalStatement()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReports() && nameMaterials());
    ls().SuperSupervisorMode = true;
    Ui::ScriptedUi ui;
    auto w = openReport(QStringLiteral("rptSalesStatementHorizantal"));
    // Both parties ticked: the box lists them in the list's order; SHREE
    // BUILDERS chosen from it.
    typeMay(w.get());
    qotest::pickParties(w.get(), {QStringLiteral("RAM TRADERS"), QStringLiteral("SHREE BUILDERS")});
    QCOMPARE(entries(child<QComboBox>(w.get(), "cmbParty")), (QStringList{"RAM TRADERS", "SHREE BUILDERS"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    qotest::WindowDriver::key(Qt::Key_Return); // the choice's statement waited for
    QCOMPARE(child<QComboBox>(w.get(), "cmbParty")->currentText(), QStringLiteral("SHREE BUILDERS"));
    // The statement the choice ran handled the window's events meanwhile:
    // the offscreen platform leaves the closed list the active window.
    QVERIFY(qotest::showActive(w.get()));
    press(w.get(), "cmdDetail");
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    const Grid& g = *w->grid();
    QCOMPARE(child<QLabel>(w.get(), "lblHead")->text(), QStringLiteral("Sales Statement from 01-05-2024 to 31-05-2024"));
    QCOMPARE(captions(g), (QStringList{"Sr\nNo", "Date", "Pass\nNo", "Vehicle\nNo", "Slip\nNo", "Place", "20\nMM"}));
    const QList<QStringList> passRows{
        {"1", "01-05-2024", "00125", "GJ01AB1234", "000001", "SITE ONE", "9.500"},
        {"2", "03-05-2024", "00127", "GJ01AB1234", "000006", "SITE ONE", "7.000"},
        {"", "", "", "", "", "Total", "16.500"},
        {"", "Item Summary", "", "", "", "", ""},
        {"", "Material", "Quantity", "Rate", "Amount", "", ""},
        {"", "20 MM", "16.500 TON", "0.00", "0.00", "", ""},
        {"", "Total1", "16.500 TON", "", "0.00", "", ""},
        {"", "", "", "", "", "", ""}};
    QCOMPARE(qotest::dataRows(*g.gridModel()), passRows);
    QCOMPARE(g.gridModel()->rowData(1), 1);

    // only the pass and the difference option
    QVERIFY(child<QRadioButton>(w.get(), "optRp")->isVisible() && !child<QRadioButton>(w.get(), "optNet")->isVisible());
    choose(w.get(), "optDif");
    press(w.get(), "cmdDetail");
    QCOMPARE(captions(g), (QStringList{"Sr\nNo", "Date", "Pass\nNo", "Vehicle\nNo", "Slip\nNo", "Place", "DUST", "20\nMM"}));
    const QList<QStringList> diffRows = qotest::dataRows(*g.gridModel()).mid(0, 4);
    QCOMPARE(diffRows, (QList<QStringList>{{"1", "01-05-2024", "00125", "GJ01AB1234", "000001", "SITE ONE", "", "0.500"},
                                          {"2", "02-05-2024", "", "GJ01AB1234", "000003", "SITE ONE", "", "8.000"},
                                          {"3", "03-05-2024", "", "GJ01AB1234", "000005", "SITE ONE", "6.000", ""},
                                          {"", "", "", "", "", "Total", "6.000", "8.500"}}));

    // RAM TRADERS picked from the list: the statement follows at once, its
    // inward pass in maroon.
    qotest::WindowDriver::mouseClick(child<QComboBox>(w.get(), "cmbParty"), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    qotest::WindowDriver::key(Qt::Key_Return);
    QCOMPARE(child<QComboBox>(w.get(), "cmbParty")->currentText(), QStringLiteral("RAM TRADERS"));
    QCOMPARE(qotest::dataRows(*g.gridModel()).first(),
             (QStringList{"1", "01-05-2024", "00300", "GJ01AB1234", "000007", "SITE ONE", "1.000"}));
    QCOMPARE(g.gridModel()->foreColor(1, 0), QColor(128, 0, 0));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

// Print builds the statement again before the paper, so a weighing changed
// since Detail is printed as it stands now; the column design the grid shows
// is kept for the paper even when another design has been saved meanwhile.
void tst_report_window_rules::printBuildsTheStatementAgain()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = openReport(QStringLiteral("rptSalesStatement"));
    mayOfParty(w.get(), QStringLiteral("SHREE BUILDERS"));
    press(w.get(), "cmdDetail");
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QVERIFY(CnYear().exec(QStringLiteral("UPDATE RoyaltyPass SET PassTon = 9.75 WHERE Id = 1")));
    QVERIFY(CnYear().exec(QStringLiteral("UPDATE tbReportDesign SET Field = 'Pass' WHERE Report = 'rptSalesStatement' "
                                         "AND colno = 2")));

    const QString pdf = db.home().file(QStringLiteral("statement.pdf"));
    qotest::printToPdf(w.get(), ui, pdf);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    const QString text = qotest::pdfText(pdf);
    for (const char* t : {"Party : SHREE BUILDERS", "9.750", "00125", "Item", "Amount"})
        QVERIFY2(text.contains(QLatin1String(t)), t);
    QCOMPARE(w->grid()->textMatrix(1, 5), QStringLiteral("9.750"));
    QCOMPARE(w->grid()->textMatrix(0, 2), QStringLiteral("Pass\nNo"));
}

void tst_report_window_rules::directPrintFromAFilledRow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("prints");
    // Rows: the first date or party, the total row, the closing empty row.
    QTest::newRow("date x material: a date") << "rptDateAndItemWiseSales" << 1 << true;
    QTest::newRow("date x material: the total") << "rptDateAndItemWiseSales" << -2 << true;
    QTest::newRow("date x material: the empty row") << "rptDateAndItemWiseSales" << -1 << false;
    QTest::newRow("party x material: the total") << "rptPartyAndItemWiseSummary" << -2 << true;
    QTest::newRow("party x material: the empty row") << "rptPartyAndItemWiseSummary" << -1 << false;
}

// Ctrl-P opens the direct grid printing from a row that has a text in its
// first column; from the closing empty row nothing opens.
void tst_report_window_rules::directPrintFromAFilledRow()
{
    QFETCH(QString, window);
    QFETCH(int, row);
    QFETCH(bool, prints);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    qotest::GridOutputStandIn::registerAs(QStringLiteral("frmFlxGridPrint"));
    Ui::ScriptedUi ui;
    ui.onModal([](QWidget*) { return int(QDialog::Rejected); });
    auto w = openReport(window);
    typeMay(w.get());
    press(w.get(), "cmdDetail");
    Grid* g = w->grid();
    QVERIFY(g->rows() > 3);
    QVERIFY(qotest::WindowDriver::clickCell(g, row > 0 ? row : g->rows() + row, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(qotest::GridOutputStandIn::taken(), prints ? 1 : 0);
}

void tst_report_window_rules::designAfterGridFormatOnly_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("onDetail");
    QTest::newRow("date x material") << "rptDateAndItemWiseSales" << false;
    QTest::newRow("party x material") << "rptPartyAndItemWiseSummary" << false;
    QTest::newRow("date x vehicle") << "rptDateAndVhlWisePurc" << false;
    QTest::newRow("horizontal statement") << "rptSalesStatementHorizantal" << false;
    QTest::newRow("weighbridge statement") << "rptWeightBridgeStatement" << true;
}

// The cross tables and the horizontal statement take a saved column design
// after Grid Format only; the other windows at every Detail.
void tst_report_window_rules::designAfterGridFormatOnly()
{
    QFETCH(QString, window);
    QFETCH(bool, onDetail);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    QVERIFY(saveFirstCaption(window, QStringLiteral("Day")));
    Ui::ScriptedUi ui;
    auto w = openReport(window);
    const QString first = w->grid()->textMatrix(0, 0);
    if (window == QLatin1String("rptSalesStatementHorizantal"))
        mayOfParty(w.get(), QStringLiteral("SHREE BUILDERS"));
    else
        typeMay(w.get());
    press(w.get(), "cmdDetail");
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QCOMPARE(w->grid()->textMatrix(0, 0), onDetail ? QStringLiteral("Day") : first);

    qotest::GridOutputStandIn::registerAs(QStringLiteral("frmGridFormat"));
    ui.onModal([](QWidget*) { return int(QDialog::Accepted); });
    press(w.get(), "cmdGrdFormat");
    QCOMPARE(w->grid()->textMatrix(0, 0), QStringLiteral("Day"));
}

// Trucks ticked in the truck list narrow the statement to their weighings,
// with or without a truck typed in the truck box; the list shown again keeps
// its ticks.
void tst_report_window_rules::tickedTrucksNarrowTheStatement()
{
    QO_ENGINE_DB(db);
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = openReport(QStringLiteral("rptWeightBridgeStatement"));
    typeMay(w.get());
    press(w.get(), "cmdDetail");
    auto trucks = [&w] {
        QStringList out;
        const Grid* g = w->grid();
        for (int r = g->fixedRows(); r < g->rows(); ++r)
            if (g->gridModel()->hasRowData(r))
                out << g->textMatrix(r, 1);
        return out;
    };
    QCOMPARE(trucks().size(), 6);

    auto* box = child<QCheckBox>(w.get(), "chkTruck");
    qotest::WindowDriver::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    auto* list = child<Grid>(w.get(), "grdTruck");
    QCOMPARE(list->textMatrix(2, 1), QStringLiteral("GJ05ZZ0001"));
    QVERIFY(qotest::WindowDriver::clickCell(list, 2, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(list->gridModel()->checkState(2, 0), Qt::Checked);
    press(w.get(), "cmdDetail");
    QVERIFY(!list->isVisible());
    QCOMPARE(trucks(), QStringList{"GJ05ZZ0001"});
    QCOMPARE(w->grid()->textMatrix(w->grid()->rows() - 1, 0), QStringLiteral("1 Trip"));
    // The list shown again keeps its tick, and so does the next Detail.
    qotest::WindowDriver::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QVERIFY(list->isVisible());
    QCOMPARE(list->gridModel()->checkState(2, 0), Qt::Checked);
    press(w.get(), "cmdDetail");
    QCOMPARE(trucks(), QStringList{"GJ05ZZ0001"});

    // a truck typed besides the ticks: both hold
    QVERIFY(qotest::WindowDriver::fill(child<QComboBox>(w.get(), "cmbTruckNo"), QStringLiteral("GJ01AB1234")));
    press(w.get(), "cmdDetail");
    QCOMPARE(trucks(), QStringList{});
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}


// The party, material and rate summary refills nothing when the party box
// is left: the sites stay those of the whole period.
void tst_report_window_rules::partySummaryKeepsItsLists()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = openReport(QStringLiteral("rptPartyItemWiseSumm"));
    typeMay(w.get());
    QVERIFY(qotest::WindowDriver::fill(child<QComboBox>(w.get(), "cmbParty"), QStringLiteral("SHREE")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    qotest::WindowDriver::mouseClick(child<QLineEdit>(w.get(), "txtFDate"), Qt::LeftButton);
    QCOMPARE(child<QComboBox>(w.get(), "cmbParty")->currentText(), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(entries(child<QComboBox>(w.get(), "cmbPlace")), (QStringList{"SITE ONE", "SITE TWO"}));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

// The date and vehicle purchase summary fills its lists when it opens; a
// new period leaves them as they are, and a date out of the year keeps the
// focus in its box.
void tst_report_window_rules::purchaseSummaryListsOfTheOpening()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = openReport(QStringLiteral("rptDateAndVhlWisePurc"));
    auto* party = child<QComboBox>(w.get(), "cmbPcode");
    QCOMPARE(entries(party), QStringList{"RAM TRADERS"});
    QVERIFY(qotest::WindowDriver::fill(child<QLineEdit>(w.get(), "txtFDate"), QStringLiteral("01062024")));
    QVERIFY(qotest::WindowDriver::fill(child<QLineEdit>(w.get(), "txtTDate"), QStringLiteral("30062024")));
    qotest::WindowDriver::mouseClick(child<QLineEdit>(w.get(), "txtFDate"), Qt::LeftButton);
    QCOMPARE(entries(party), QStringList{"RAM TRADERS"});
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QVERIFY(qotest::WindowDriver::fill(child<QLineEdit>(w.get(), "txtTDate"), QStringLiteral("30062030")));
    qotest::WindowDriver::mouseClick(child<QLineEdit>(w.get(), "txtFDate"), Qt::LeftButton);
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w.get(), "txtTDate"));
}

void tst_report_window_rules::continueNoteOnFullPages_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("note");
    QTest::newRow("vertical statement") << "rptSalesStatement" << false;
    QTest::newRow("horizontal statement") << "rptSalesStatementHorizantal" << true;
}

// A statement of several pages: the vertical one's full pages carry no
// "Continue to Page" note at their foot, the horizontal one's do.
void tst_report_window_rules::continueNoteOnFullPages()
{
    QFETCH(QString, window);
    QFETCH(bool, note);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    for (int i = 0; i < 90; ++i) {
        qotest::Weighing more{200 + i, QDate(2024, 5, 10 + i % 10), QStringLiteral("%1").arg(500 + i), 11, 21, 8.0, 8.0, 0.0};
        QVERIFY(qotest::insertWeighing(CnYear(), more));
    }
    Ui::ScriptedUi ui;
    auto w = openReport(window);
    mayOfParty(w.get(), QStringLiteral("SHREE BUILDERS"));
    press(w.get(), "cmdDetail");
    QVERIFY(w->grid()->rows() > 90);
    const QString pdf = db.home().file(QStringLiteral("pages.pdf"));
    qotest::printToPdf(w.get(), ui, pdf);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    const QString text = qotest::pdfText(pdf);
    QVERIFY(text.contains(QLatin1String("589")));
    QCOMPARE(text.contains(QLatin1String("Continue to Page 2")), note);
}

// The daily sales' selection lists: the parties with their (empty) city
// column, the materials; Ctrl-S ticks a party as Space does. A list drops
// under its box when the box is ticked, over the report, as high as
// designed; leaving it hides it and clears its box, its ticks still taken by
// Detail; ticking the box again shows it with its ticks, for another period
// the parties listed afresh with the ticks of those still listed.
void tst_report_window_rules::dailySalesSelectionLists()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
    Ui::ScriptedUi ui;
    auto w = openReport(QStringLiteral("rptDailySalesWithTax"));
    w->resize(1400, 900);
    typeMay(w.get());
    auto* box = child<QCheckBox>(w.get(), "chkParty");
    qotest::WindowDriver::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    auto* list = child<Grid>(w.get(), "grdParty");
    QCOMPARE(captions(*list), (QStringList{"Sel", "Party Name", "City"}));
    QCOMPARE(list->textMatrix(1, 1), QStringLiteral("RAM TRADERS"));
    QCOMPARE(list->textMatrix(1, 2), QString());

    // Under its box, 290 twips below the box's top, 6400 twips high, over the report.
    QVERIFY(list->isVisible());
    const QPoint boxAt = box->mapTo(w.get(), QPoint(0, 0));
    const double perPixel = list->twipsPerPixel();
    QCOMPARE(list->geometry().topLeft(), boxAt + QPoint(0, qRound(290 / perPixel)));
    QCOMPARE(list->height(), qRound(6400 / perPixel));
    QVERIFY(list->width() >= list->colWidth(0) + list->colWidth(1) + list->colWidth(2));
    const QRect overlap = list->geometry().intersected(w->grid()->geometry());
    QVERIFY(!overlap.isEmpty());
    QWidget* top = w->childAt(overlap.center());
    QVERIFY(top == list || list->isAncestorOf(top));

    QVERIFY(qotest::WindowDriver::clickCell(list, 1, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(list->gridModel()->checkState(1, 0), Qt::Checked);
    QCOMPARE(w->currentRun().ticked(QStringLiteral("chkParty")), QVariantList{12});

    // Left: hidden, its box cleared, the tick kept for Detail.
    qotest::WindowDriver::mouseClick(child<QLineEdit>(w.get(), "txtFDate"), Qt::LeftButton);
    QVERIFY(!list->isVisible());
    QVERIFY(!box->isChecked());
    QCOMPARE(w->currentRun().ticked(QStringLiteral("chkParty")), QVariantList{12});
    qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
    for (int r = w->grid()->fixedRows(); r < w->grid()->rows(); ++r)
        QCOMPARE(w->grid()->textMatrix(r, 3), QStringLiteral("RAM TRADERS"));
    QVERIFY(w->grid()->rows() > w->grid()->fixedRows());

    auto* items = child<QCheckBox>(w.get(), "chkItem");
    qotest::WindowDriver::mouseClick(items, Qt::LeftButton, {}, QPoint(4, items->height() / 2));
    auto* itemList = child<Grid>(w.get(), "grdItem");
    QCOMPARE(captions(*itemList), (QStringList{"Sel", "Item Name"}));
    QCOMPARE(itemList->geometry().topLeft(), items->mapTo(w.get(), QPoint(0, 0)) + QPoint(0, qRound(290 / perPixel)));
    QVERIFY(!list->isVisible());

    // Ticked again: the same list, its tick kept.
    qotest::WindowDriver::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QVERIFY(list->isVisible());
    QVERIFY(!itemList->isVisible());
    QCOMPARE(list->gridModel()->checkState(1, 0), Qt::Checked);
    QCOMPARE(w->currentRun().ticked(QStringLiteral("chkParty")), QVariantList{12});

    // For another period the parties are listed afresh; a party still listed
    // keeps its tick.
    QVERIFY(qotest::WindowDriver::fill(child<QLineEdit>(w.get(), "txtFDate"), QStringLiteral("01042024")));
    QVERIFY(!list->isVisible());
    qotest::WindowDriver::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QVERIFY(list->isVisible());
    QCOMPARE(w->currentRun().ticked(QStringLiteral("chkParty")), QVariantList{12});
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

void tst_report_window_rules::boxesCompleteOrNot_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("purchase summary, party") << "rptDateAndVhlWisePurc" << "cmbPcode" << "ra" << "RAM TRADERS";
    QTest::newRow("purchase summary, mines") << "rptDateAndVhlWisePurc" << "cmbMcode" << "QU" << "QU";
    QTest::newRow("GST register, party") << "rptSalesTaxRegisterGST" << "cmbPcode" << "RA" << "RAM TRADERS";
    QTest::newRow("vertical statement, material") << "rptSalesStatement" << "cmbItem" << "DU" << "DUST";
    QTest::newRow("vertical statement, site") << "rptSalesStatement" << "cmbPlace" << "SITE T" << "SITE TWO";
    QTest::newRow("horizontal statement, party") << "rptSalesStatementHorizantal" << "cmbParty" << "SH" << "SHREE BUILDERS";
    QTest::newRow("rate summary, material") << "rptPartyItemWiseSumm" << "cmbIcode" << "DU" << "DUST";
    QTest::newRow("rate summary, site") << "rptPartyItemWiseSumm" << "cmbPlace" << "SITE T" << "SITE TWO";
}

// What typing into a filter box shows: the boxes complete the text against
// their lists, but for the purchase summary's mines box, which keeps the
// text as typed (and so names no entry: Detail takes every mines).
void tst_report_window_rules::boxesCompleteOrNot()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
    Ui::ScriptedUi ui;
    auto w = openReport(window);
    typeMay(w.get());
    // The statements' party box lists the parties ticked in the party list.
    if (box == QLatin1String("cmbParty"))
        qotest::pickParties(w.get(), {QStringLiteral("RAM TRADERS"), QStringLiteral("SHREE BUILDERS")});
    auto* combo = child<QComboBox>(w.get(), qPrintable(box));
    QVERIFY(combo->count() > 0);
    QVERIFY(qotest::WindowDriver::fill(combo, typed));
    QCOMPARE(combo->currentText(), shown);
    if (box == QLatin1String("cmbMcode")) {
        press(w.get(), "cmdDetail");
        QCOMPARE(w->grid()->textMatrix(1, 0), QStringLiteral("01-05-2024")); // the pass of QUARRY ONE
    }
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
}

void tst_report_window_rules::emptyReportOnPaper_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption"); // of the first column, its lines apart
    QTest::newRow("purchase summary") << "rptDateAndVhlWisePurc" << "Entry\nDate";
    QTest::newRow("date and material") << "rptDateAndItemWiseSales" << "Date";
    QTest::newRow("daily sales") << "rptDailySalesWithTax" << "Sr .No.";
    QTest::newRow("GST register") << "rptSalesTaxRegisterGST" << "Invoice No.";
    QTest::newRow("horizontal statement") << "rptSalesStatementHorizantal" << "Sr\nNo";
    QTest::newRow("party and material") << "rptPartyAndItemWiseSummary" << "Party Name";
    QTest::newRow("party, material and rate") << "rptPartyItemWiseSumm" << "Party";
}

// Print and Export before any Detail hand over the grid as it stands: the
// paper and the workbook carry the column captions and nothing is refused.
void tst_report_window_rules::emptyReportOnPaper()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = openReport(window);
    const QString pdf = db.home().file(QStringLiteral("empty.pdf"));
    qotest::printToPdf(w.get(), ui, pdf);
    QVERIFY(qotest::pdfText(pdf).contains(caption.section(QLatin1Char('\n'), 0, 0)));
    const qotest::SheetXml sheet = qotest::exportedSheet(w.get(), ui);
    QVERIFY(sheet.ok);
    QVERIFY(qotest::sheetRow(sheet, caption) > 0);
    QStringList messages = ui.messages();
    messages.removeIf([](const QString& m) { return m.startsWith(QLatin1String("The grid is exported to")); });
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
}

void tst_report_window_rules::wrongDateToldOnce_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // how the one message begins
    const QString notADate = QStringLiteral("Enter Valid Date");
    const QString outside = QStringLiteral("Date should between current financial year.");
    const struct {
        const char* window;
        const char* name;
    } windows[] = {{"rptDateAndVhlWisePurc", "purchase summary"},
                   {"rptDailySalesWithTax", "daily sales"},
                   {"rptPartyItemWiseSumm", "party, material and rate summary"},
                   {"rptSalesTaxRegisterGST", "GST register"}};
    for (const auto& w : windows) {
        QTest::addRow("%s, first day no date", w.name) << w.window << "txtFDate" << "32052024" << notADate;
        QTest::addRow("%s, last day out of the year", w.name) << w.window << "txtTDate" << "30062030" << outside;
    }
}

// A wrong date typed and Detail clicked at once: the date is told about
// once (as its box is left, or by Detail), the report is not run, and the
// box keeps the focus.
void tst_report_window_rules::wrongDateToldOnce()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
    Ui::ScriptedUi ui;
    auto w = openReport(window);
    typeMay(w.get());
    qotest::WindowDriver::mouseClick(child<QLineEdit>(w.get(), "txtFDate"), Qt::LeftButton);
    ui.clear();
    auto* dateBox = child<QLineEdit>(w.get(), box.toLatin1().constData());
    QVERIFY(qotest::WindowDriver::fill(dateBox, typed));
    press(w.get(), "cmdDetail");
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().startsWith(message), qPrintable(ui.messages().first()));
    QCOMPARE(QApplication::focusWidget(), dateBox);
    QCOMPARE(w->grid()->rows(), w->grid()->fixedRows());
    // Detail clicked again: told again, once.
    press(w.get(), "cmdDetail");
    QCOMPARE(ui.messages().size(), 2);
}

// A truck number typed into a statement's or a register's truck box with a
// mark that shows nothing slipped in (a right-to-left mark, a zero-width
// space): the box keeps no such mark, so Detail lists that truck's
// weighings.
void tst_report_window_rules::truckTypedWithMarks_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("vehicleColumn");
    for (const auto& [name, engine] : qotest::engines()) {
        QTest::addRow("weighbridge statement %s", name) << int(engine) << "rptWeightBridgeStatement"
                                                        << "cmbTruckNo" << 1;
        QTest::addRow("challan register %s", name) << int(engine) << "rptChlnRegDetail"
                                                   << "cmbTrNo" << 4;
    }
}

void tst_report_window_rules::truckTypedWithMarks()
{
    QO_ENGINE_DB(db);
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(int, vehicleColumn);
    QVERIFY(qotest::seedReports());
    Ui::ScriptedUi ui;
    auto w = openReport(window);
    typeMay(w.get());
    auto* truck = child<QComboBox>(w.get(), box.toLatin1().constData());
    QVERIFY(qotest::WindowDriver::fill(truck, QString::fromUtf8("GJ05\u200FZZ\u200B0001")));
    QCOMPARE(truck->currentText(), QStringLiteral("GJ05ZZ0001"));
    press(w.get(), "cmdDetail");
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QStringList vehicles;
    const Grid* g = w->grid();
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (g->gridModel()->hasRowData(r))
            vehicles << g->textMatrix(r, vehicleColumn);
    QVERIFY(!vehicles.isEmpty());
    QCOMPARE(vehicles, QStringList(vehicles.size(), QStringLiteral("GJ05ZZ0001")));
}

QTEST_MAIN(tst_report_window_rules)
#include "tst_report_window_rules.moc"
