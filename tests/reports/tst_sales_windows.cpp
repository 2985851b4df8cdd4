// The sales statement window driven as its user drives it: a summary rate
// typed into the grid is written into the statement's unbilled weighings
// and the statement built again, billed challans keeping theirs with a
// message that says so; an agreed rate is shown as a proposal, outside the
// totals; a period over two months refuses the edit with its message; a
// user without the rate right cannot start an edit. The GST register names
// a party's state as the party master stores it.
#include "Keys.h"
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "XlsxRead.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "masters/party/frmPMast.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/ReportOutputWindows.h"
#include "report_output/export/frmExport.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportWindow.h"
#include "shell/mainwindow/frmMain.h"
#include "tst_report_typing.h"
#include "tst_sales_fixture.h"
#include "weighbridge/challan/ChallanWindows.h"
#include "weighbridge/inward/InwardWindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using reports::ReportWindow;

namespace {

using qotest::exportedSheet;
using qotest::openReport;
using qotest::sheetRow;
using qotest::printToPdf;
using qotest::WindowDriver;

using qotest::child;

// May 2024 typed into the period boxes.
void typeMay(ReportWindow* w)
{
    QVERIFY(WindowDriver(w).set("txtFDate", QStringLiteral("01052024")));
    QVERIFY(WindowDriver(w).set("txtTDate", QStringLiteral("31052024")));
}

// The period typed, a party chosen (SHREE BUILDERS unless said), Detail pressed.
void statementOf(ReportWindow* w, const QString& from, const QString& to,
                 const QString& party = QStringLiteral("SHREE BUILDERS"))
{
    QVERIFY(WindowDriver(w).set("txtFDate", from));
    QVERIFY(WindowDriver(w).set("txtTDate", to));
    qotest::pickParties(w, {party});
    qotest::WindowDriver::mouseClick(child<QPushButton>(w, "cmdDetail"), Qt::LeftButton);
}

// The summary line of a material at a rate: its grid row, -1 when none.
int summaryLine(const Grid& g, const QString& item, const QString& rate)
{
    const GridModel* m = g.gridModel();
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (!m->hasRowData(r) && m->text(r, 4) == item && m->text(r, 7) == rate)
            return r;
    return -1;
}

QString rateOf(int id)
{
    const QVariant v = CnYear().scalar(QStringLiteral("SELECT RatePerTon FROM RoyaltyPass WHERE Id = ?"), {id});
    return v.isNull() ? QStringLiteral("-") : Decimal::fromVariant(v).toString(2);
}

} // namespace

class tst_sales_windows : public QObject {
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
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
    }

    // The menu items and toolbar entries of the sales reports open them.
    void menusOpenTheSalesReports_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("daily sales menu") << "mnuAc_2" << "rptDailySalesWithTax";
        QTest::newRow("GST register menu") << "mnuAc_3" << "rptSalesTaxRegisterGST";
        QTest::newRow("horizontal statement menu") << "mnuSalesStat_0" << "rptSalesStatementHorizantal";
        QTest::newRow("vertical statement menu") << "mnuSalesStat_1" << "rptSalesStatement";
        QTest::newRow("sales summary menu") << "mnuMMenu_2" << "rptPartyItemWiseSumm";
        QTest::newRow("sales toolbar button") << "Toolbar1_2" << "rptSalesStatement";
        QTest::newRow("sales toolbar: horizontal") << "Toolbar1_2_1" << "rptSalesStatementHorizantal";
        QTest::newRow("sales toolbar: summary") << "Toolbar1_2_9" << "rptPartyItemWiseSumm";
    }
    void menusOpenTheSalesReports()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        frmMain m;
        m.quitOnExit = false;
        if (auto* button = m.findChild<QToolButton*>(entry))
            qotest::WindowDriver::mouseClick(button, Qt::LeftButton);
        else
            m.findChild<QAction*>(entry)->trigger();
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        auto* area = m.findChild<QMdiArea*>(QStringLiteral("MDIForm"));
        QStringList open;
        for (QMdiSubWindow* sub : area->subWindowList())
            open << sub->widget()->objectName();
        QCOMPARE(open, QStringList{window});
    }

    // The GST register printed on the "PDF" printer and exported, read back:
    // every caption, the bills and the grand total with its IGST.
    void gstRegisterOnPaperAndInAWorkbook()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptSalesTaxRegisterGST"));
        typeMay(w.get());
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

        const QString pdf = db.home().file(QStringLiteral("register.pdf"));
        printToPdf(w.get(), ui, pdf);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const QString text = qotest::pdfText(pdf);
        for (const char* t : {"Sales Register from 01-05-2024 to 31-05-2024", "Invoice No.", "Receiver Name", "IGST",
                              "CGST", "SGST", "GT/1", "GT/2", "24-Gujarat", "Grand Total", "36.25", "46.57", "46.56",
                              "2717.00", "17.500"})
            QVERIFY2(text.contains(QLatin1String(t)), t);

        const qotest::SheetXml s = exportedSheet(w.get(), ui);
        QVERIFY(s.ok);
        const int total = sheetRow(s, QStringLiteral("Grand Total"));
        QVERIFY(total > 0);
        QVERIFY2(s.rowValues(total).contains(QStringLiteral("36.25")), qPrintable(s.rowValues(total).join('|')));
        QVERIFY(s.rowValues(total - 1).contains(QStringLiteral("GT/2")));
    }

    // A party saved in the party master with its state picked from the list
    // (Gujarat: GST code 24, not the state's row in the state master) and
    // billed: the GST register names that state as the place of supply, on
    // the screen and on paper.
    void gstRegisterPlaceOfSupply_data() { QO_ENGINE_DATA(); }
    void gstRegisterPlaceOfSupply()
    {
        QFETCH(int, engine);
        qotest::SeedValues site;
        site.startingMasters = true; // the states with their GST codes
        qotest::TestDb db(static_cast<qotest::Engine>(engine), site);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        QVERIFY(CnYear().scalar(QStringLiteral("SELECT Id FROM StateMast WHERE Name = 'GUJARAT'")).toInt() != 24);
        Ui::ScriptedUi ui;
        {
            frmPMast party;
            party.CanAdd = party.CanEdit = party.CanDelete = true;
            party.load();
            WindowDriver d(&party);
            QVERIFY(d.press("cmdAdd"));
            QVERIFY(d.set("txtName", QStringLiteral("Kutch Infra")));
            QVERIFY(d.set("cmbState", QStringLiteral("guj")));
            QVERIFY(d.set("txtGSTNo", QStringLiteral("24AAAAA1111A1Z5")));
            QVERIFY(d.press("cmdSave"));
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        }
        const QVariant pmid = CnYear().scalar(QStringLiteral("SELECT Id FROM PartyMaster WHERE Name = 'KUTCH INFRA'"));
        QVERIFY(pmid.isValid());
        QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, Date, Pmid, Tmid, TotalTon, "
                                             "TotalAmt, TaxableAmt, VATTaxRate, AddiVATTaxRate, VatTaxAmt, addiVatTaxAmt, "
                                             "BillAmt) VALUES (41, '2425', 41, 'GT/41', ?, ?, 1, 5, 1000, 1000, 2.5, 2.5, "
                                             "25, 25, 1050)"),
                              {QDate(2024, 5, 9), pmid}));
        auto w = openReport(QStringLiteral("rptSalesTaxRegisterGST"));
        typeMay(w.get());
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const Grid* g = w->grid();
        int row = -1;
        for (int r = g->fixedRows(); r < g->rows(); ++r)
            if (g->gridModel()->text(r, 0) == QLatin1String("GT/41"))
                row = r;
        QVERIFY(row > 0);
        QCOMPARE(g->gridModel()->text(row, 4), QStringLiteral("24-GUJARAT"));

        const QString pdf = db.home().file(QStringLiteral("places.pdf"));
        printToPdf(w.get(), ui, pdf);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const QString text = qotest::pdfText(pdf);
        QVERIFY2(text.contains(QLatin1String("24-GUJARAT")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("MIZORAM")));
    }

    // Enter on a weighing opens the window of its own book on it: a challan
    // the challan window, an inward pass the pass window; from the place
    // column nothing opens.
    void rowOpensItsOwnBook_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("dbc");
        QTest::addColumn<QString>("id");
        QTest::newRow("challan") << 1 << 1 << "RCHL" << "2";
        QTest::newRow("inward pass") << 2 << 1 << "ROYL" << "7";
        QTest::newRow("place column") << 1 << 12 << "RCHL" << "";
    }
    void rowOpensItsOwnBook()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, dbc);
        QFETCH(QString, id);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), db.home().file(QStringLiteral("no-port")));
        registerChallanWindows();
        registerInwardWindows();
        const QString window = WindowRegistry::windowForDocument(dbc);
        QVERIFY(!window.isEmpty());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptSalesStatement"));
        statementOf(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"), QStringLiteral("RAM TRADERS"));
        Grid* g = w->grid();
        QVERIFY(WindowDriver::clickCell(g, row, col));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget* opened = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == window && t->isVisible())
                opened = t;
        if (id.isEmpty()) {
            QVERIFY(!opened);
            return;
        }
        QVERIFY2(opened, qPrintable(window));
        QCOMPARE(ls().ViewSelectedId, id);
        delete opened;
    }

    void billRowOpensItsBill_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("rowToTop"); // false: the grid's top row stays
        QTest::newRow("daily sales") << "rptDailySalesWithTax" << true << false;
        QTest::newRow("GST register") << "rptSalesTaxRegisterGST" << false << true;
    }
    // Enter on a bill's row opens that bill; the row is selected again
    // across the grid. The daily sales window first minimises itself and
    // keeps its grid's top row; the GST register brings the row to the top.
    // In an empty daily sales report Enter only minimises the window.
    void billRowOpensItsBill()
    {
        QFETCH(QString, window);
        QFETCH(bool, minimised);
        QFETCH(bool, rowToTop);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
        for (int i = 10; i < 60; ++i)
            QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, Date, Pmid, Tmid, TotalTon, "
                                                 "TotalAmt, BillAmt) VALUES (?, '2425', ?, ?, ?, 12, 1, 1, 100, 100)"),
                                  {i, i, QStringLiteral("GT/%1").arg(i), QDate(2024, 5, 20)})
                    && CnYear().exec(QStringLiteral("INSERT INTO SaleIled (SaleId, Imid, Qty, Unit, RateWithoutTax, Amt) "
                                                    "VALUES (?, 22, 1, 'TON', 100, 100)"),
                                     {i}));
        Ui::ScriptedUi ui;
        auto w = openReport(window);
        w->resize(1000, 500);
        typeMay(w.get());
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        Grid* g = w->grid();
        const int r = g->fixedRows() + 25;
        QVERIFY(g->rows() > r + 10);
        QVERIFY(WindowDriver::clickCell(g, r, 2));
        const int top = g->topRow();
        QVERIFY(top < r);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(ls().ViewSelectedId, QString::number(g->gridModel()->rowData(r)));
        QCOMPARE(w->isMinimized(), minimised);
        for (int c = 0; c < g->cols(); ++c)
            QVERIFY(g->selectionModel()->isSelected(g->gridModel()->cellIndex(r, c)));
        QCOMPARE(g->topRow(), rowToTop ? r : top);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        if (!minimised)
            return;

        w->showNormal();
        QVERIFY(qotest::showActive(w.get()));
        QVERIFY(WindowDriver(w.get()).set("txtFDate", QStringLiteral("01012025")));
        QVERIFY(WindowDriver(w.get()).set("txtTDate", QStringLiteral("31012025")));
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        QCOMPARE(g->rows(), g->fixedRows());
        ls().ViewSelectedId.clear();
        qotest::WindowDriver::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->isMinimized());
        QCOMPARE(ls().ViewSelectedId, QString());
    }

    // A from date before GST is refused before the financial-year check;
    // 01-07-2017 passes it (and meets the year's own check).
    void gstStartDate_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("refused");
        QTest::newRow("30-06-2017") << "30062017" << true;
        QTest::newRow("01-07-2017") << "01072017" << false;
    }
    void gstStartDate()
    {
        QFETCH(QString, from);
        QFETCH(bool, refused);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptSalesTaxRegisterGST"));
        QVERIFY(WindowDriver(w.get()).set("txtFDate", from));
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        QVERIFY(!ui.messages().isEmpty());
        QCOMPARE(ui.messages().first() == QLatin1String("Should be greater than 01-07-2017"), refused);
        if (refused)
            QCOMPARE(ui.last()->title, QStringLiteral("GST"));
    }

    // A text typed into the party or tax type list that chose no entry stops
    // Detail with its message and the focus in that list; a tax type whose
    // code is 0 is a filter like any other.
    void gstRegisterLists_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("invoices");
        QTest::newRow("unknown party") << "NOBODY" << "" << "Select valid party" << "cmbPcode" << QStringList{};
        QTest::newRow("unknown type") << "" << "VAT" << "Select valid GST Type" << "cmbType" << QStringList{};
        QTest::newRow("type code 0") << "" << "NIL" << "" << "" << QStringList{QStringLiteral("GT/2")};
        QTest::newRow("type code 1") << "" << "GST" << "" << "" << QStringList{QStringLiteral("GT/1")};
    }
    void gstRegisterLists()
    {
        QFETCH(QString, party);
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QStringList, invoices);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
        QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO GstType (ID, Type, Tname) VALUES (3, 0, 'NIL RATED')")));
        QVERIFY(CnYear().exec(QStringLiteral("UPDATE Sale SET Tmid = 0 WHERE Id = 2")));
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptSalesTaxRegisterGST"));
        typeMay(w.get());
        for (const auto& [name, text] : {std::pair{"cmbPcode", party}, std::pair{"cmbType", type}}) {
            if (text.isEmpty())
                continue;
            QVERIFY(WindowDriver(w.get()).set(name, text));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        if (!message.isEmpty()) {
            QCOMPARE(ui.messages(), QStringList{message});
            QCOMPARE(ui.last()->title, QStringLiteral("Validation"));
            QCOMPARE(QApplication::focusWidget(), child<QComboBox>(w.get(), qPrintable(focus)));
            return;
        }
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QStringList shown;
        const Grid* g = w->grid();
        for (int r = g->fixedRows(); r < g->rows(); ++r)
            if (g->gridModel()->hasRowData(r))
                shown << g->gridModel()->text(r, 0);
        QCOMPARE(shown, invoices);
    }

    // What the clerk sees of a party: every challan of the period, another
    // year's code too (SHREE BUILDERS' 20 MM: challans 1, 3, 6 and 8 of
    // another year: 4 trips), and the difference rate and amount that no
    // challan carries left empty, their totals shown.
    void partySummaryOfAParty()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptPartyItemWiseSumm"));
        typeMay(w.get());
        qotest::typeOver(child<QComboBox>(w.get(), "cmbParty"), QStringLiteral("SHREE"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(qotest::dataRows(*w->grid()->gridModel()),
                 (QList<QStringList>{
                     {"SHREE BUILDERS", "20 MM", "4", "19.500", "TON", "0.00", "0.00", "8.500", "", "", ""},
                     {"SHREE BUILDERS", "DUST", "1", "0.000", "TON", "0.00", "0.00", "6.000", "", "", ""},
                     {"Party Total", "", "5", "19.500", "", "", "0.00", "14.500", "", "0.00", ""},
                     {"Grand Total", "", "5", "19.500", "", "", "0.00", "14.500", "", "0.00", ""}}));
    }

    // The party totals are light yellow and the grand total light pink; the
    // P key in the grid, alone or with Ctrl, prints the grid after the
    // printer dialog.
    void partySummaryTotalsAndKeyPrint_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("P") << int(Qt::NoModifier);
        QTest::newRow("Ctrl-P") << int(Qt::ControlModifier);
    }
    void partySummaryTotalsAndKeyPrint()
    {
        QFETCH(int, modifiers);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptPartyItemWiseSumm"));
        typeMay(w.get());
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        Grid* g = w->grid();
        const GridModel* m = g->gridModel();
        int partyTotals = 0, grandTotals = 0;
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            const QString first = m->text(r, 0);
            const QColor want = first == QLatin1String("Party Total")   ? QColor(255, 255, 192)
                                : first == QLatin1String("Grand Total") ? QColor(255, 192, 255)
                                                                        : QColor();
            if (!want.isValid())
                continue;
            (first == QLatin1String("Party Total") ? partyTotals : grandTotals) += 1;
            for (int c = 0; c < g->cols(); ++c)
                QCOMPARE(m->backColor(r, c), want);
        }
        QVERIFY(partyTotals > 0);
        QCOMPARE(grandTotals, 1);

        QVERIFY(Printers::select(Printers::pdfName()));
        const QString pdf = db.home().file(QStringLiteral("summary.pdf"));
        Printers::setPdfOutputFile(pdf);
        QStringList dialogs;
        ui.onModal([&](QWidget* d) {
            dialogs << d->objectName();
            return int(QDialog::Accepted);
        });
        const QRect rect = g->visualRect(g->model()->index(0, 1));
        qotest::WindowDriver::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::KeyboardModifiers(modifiers));
        Printers::setPdfOutputFile(QString());
        QCOMPARE(dialogs, QStringList{QStringLiteral("PrintDialog")});
        const QString text = qotest::pdfText(pdf);
        for (const char* t : {"Party Total", "Grand Total", "Trips", "SHREE BUILDERS"})
            QVERIFY2(text.contains(QLatin1String(t)), t);
    }

    // Neither layout option is chosen at first and the report is the summary
    // per bill, material and rate; "Bill All Item Details" lists every line
    // of a bill on its own row.
    void dailySalesLayout_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("quantities");
        QTest::newRow("none chosen") << "" << QStringList{"10.500", "2.000"};
        QTest::newRow("summary") << "optSummary" << QStringList{"10.500", "2.000"};
        QTest::newRow("all item details") << "optDetail" << QStringList{"6.000", "4.500", "2.000"};
    }
    void dailySalesLayout()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, quantities);
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports() && qotest::seedSalesBills(CnYear()));
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptDailySalesWithTax"));
        for (const char* name : {"optSummary", "optDetail"})
            QVERIFY(!child<QRadioButton>(w.get(), name)->isChecked());
        typeMay(w.get());
        if (!option.isEmpty()) {
            auto* b = child<QRadioButton>(w.get(), qPrintable(option));
            qotest::WindowDriver::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
            QVERIFY(b->isChecked());
        }
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QStringList shown;
        const Grid* g = w->grid();
        for (int r = g->fixedRows(); r < g->rows(); ++r)
            if (g->gridModel()->text(r, 2) == QLatin1String("GT/1"))
                shown << g->gridModel()->text(r, 6);
        QCOMPARE(shown, quantities);
    }

    // The quantity option shows the pass columns (5 to 8), the difference
    // columns (9 to 11) or both, over the column design; closing keeps the
    // design as it stands, and the next run's option still decides.
    void statementColumnsByOption()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        ls().SuperSupervisorMode = true;
        Ui::ScriptedUi ui;
        auto shownColumns = [](const ReportWindow* w) {
            QList<int> shown;
            for (int c = 5; c <= 11; ++c)
                if (!w->grid()->colHidden(c))
                    shown << c;
            return shown;
        };
        const std::pair<const char*, QList<int>> cases[] = {
            {"optRp", {5, 6, 7, 8}}, {"optNet", {5, 6, 7, 8, 9, 10, 11}}, {"optDif", {9, 10, 11}}};
        auto w = openReport(QStringLiteral("rptSalesStatement"));
        for (const auto& [option, shown] : cases) {
            auto* b = child<QRadioButton>(w.get(), option);
            qotest::WindowDriver::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
            statementOf(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
            QCOMPARE(shownColumns(w.get()), shown);
        }
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdExit"), Qt::LeftButton);
        const QString show = QStringLiteral("SELECT Show FROM tbReportDesign WHERE Report = 'rptSalesStatement' AND colno = ?");
        QCOMPARE(CnYear().scalar(show, {5}).toInt(), 0);
        QCOMPARE(CnYear().scalar(show, {9}).toInt(), 1);

        auto again = openReport(QStringLiteral("rptSalesStatement"));
        statementOf(again.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        QCOMPARE(shownColumns(again.get()), (QList<int>{5, 6, 7, 8}));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }

    // The rate typed on the line without a rate reaches the unbilled
    // weighings of the statement, and the message says that billed challans
    // keep their bill's rate: the billed challan keeps 100, and after the
    // rebuild the material has the new rate's line and the billed one's.
    // With every challan of the material billed nothing is written and the
    // line shows its rate again.
    void rateTypedIntoTheSummary_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("allBilled");
        for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const QString n = qotest::engineName(e) + QStringLiteral(": ");
            QTest::newRow(qPrintable(n + "one challan billed")) << int(e) << false;
            QTest::newRow(qPrintable(n + "every challan billed")) << int(e) << true;
        }
    }
    void rateTypedIntoTheSummary()
    {
        QO_ENGINE_DB(db);
        QFETCH(bool, allBilled);
        QVERIFY(qotest::seedRatedSales(CnYear()));
        if (allBilled)
            QVERIFY(CnYear().exec(QStringLiteral("UPDATE RoyaltyPass SET InvoiceNo = 'GT/12' WHERE PartyMid = 11 AND "
                                                 "Imid = 21")));
        ls().CanChangeRate = true;
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptSalesStatement"));
        statementOf(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        Grid* g = w->grid();
        const int line = summaryLine(*g, QStringLiteral("20 MM"), QStringLiteral("0.00"));
        QVERIFY(line > 0);
        QVERIFY(WindowDriver::typeCell(g, line, 7, QStringLiteral("125.5")));
        if (allBilled) {
            QCOMPARE(ui.messages(), QStringList{"The rate is not changed: the 4 challan(s) of 20 MM in this period "
                                                "are billed, and billed challans keep their bill's rate."});
            QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
            QCOMPARE((QStringList{rateOf(1), rateOf(6), rateOf(12), rateOf(11)}),
                     (QStringList{"-", "-", "-", "100.00"}));
            QVERIFY(summaryLine(*g, QStringLiteral("20 MM"), QStringLiteral("0.00")) > 0);
            QCOMPARE(summaryLine(*g, QStringLiteral("20 MM"), QStringLiteral("125.50")), -1);
            return;
        }
        QCOMPARE(ui.messages(), QStringList{"The rate is written into the 3 unbilled weighing(s) of 20 MM. The 1 billed "
                                            "challan(s) keep their bill's rate."});
        QCOMPARE(ui.last()->icon, Ui::Icon::Information);
        ui.clear();
        QCOMPARE((QStringList{rateOf(1), rateOf(6), rateOf(12), rateOf(11)}),
                 (QStringList{"125.50", "125.50", "125.50", "100.00"}));
        QVERIFY(summaryLine(*g, QStringLiteral("20 MM"), QStringLiteral("125.50")) > 0);
        QVERIFY(summaryLine(*g, QStringLiteral("20 MM"), QStringLiteral("100.00")) > 0);
        QCOMPARE(g->row(), line);

        // On paper and in a workbook: the heading lines, the weighings, the
        // summary with the corrected rate.
        const QString pdf = db.home().file(QStringLiteral("statement.pdf"));
        printToPdf(w.get(), ui, pdf);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const QString text = qotest::pdfText(pdf);
        for (const char* t : {"Sales Statement from 01-05-2024 to 31-05-2024", "Party : SHREE BUILDERS", "Summary",
                              "00125", "00141", "125.50", "2698.25", "100.00", "600.00", "Total : 2", "27.500"})
            QVERIFY2(text.contains(QLatin1String(t)), t);
        const qotest::SheetXml s = exportedSheet(w.get(), ui);
        QVERIFY(s.ok);
        const int summary = sheetRow(s, QStringLiteral("Summary"));
        QVERIFY(summary > 0);
        // Lines in rate order: the billed challan's 100, then the new rate.
        QCOMPARE(s.rowValues(summary + 2).mid(4, 5), (QStringList{"20 MM", "6", "TON", "100", "600"}));
        QCOMPARE(s.rowValues(summary + 3).mid(4, 5), (QStringList{"20 MM", "21.5", "TON", "125.5", "2698.25"}));
        QVERIFY(sheetRow(s, QStringLiteral("Total : 2")) > summary);
    }

    // A summary line without a rate shows the party's agreed rate and the
    // amount at it, marked as a proposal on the screen and on paper; the
    // summary total keeps the stored amounts, so it agrees with the
    // statement's total. Nothing is written until the rate is confirmed.
    void agreedRateIsAProposal_data() { QO_ENGINE_DATA(); }
    void agreedRateIsAProposal()
    {
        QO_ENGINE_DB(db);
        QVERIFY(qotest::seedRatedSales(CnYear()));
        QVERIFY(CnYear().exec(QStringLiteral("INSERT INTO RateMaster (Pmid, ImId, Unit, Date, RateWithTax, RateWithoutTax) "
                                             "VALUES (11, 21, 'TON', ?, 95, 90)"),
                              {QDate(2024, 4, 1)}));
        ls().CanChangeRate = true;
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptSalesStatement"));
        statementOf(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const GridModel* m = w->grid()->gridModel();
        const int line = summaryLine(*w->grid(), QStringLiteral("20 MM"), QStringLiteral("95.00"));
        QVERIFY(line > 0);
        QCOMPARE(m->text(line, 8), QStringLiteral("2042.50")); // 21.5 tons at 95
        const QString note = QStringLiteral("Proposed rate: not saved, not in the total");
        QCOMPARE(m->text(line, 12), note);
        int total = -1, summaryTotal = -1;
        for (int r = w->grid()->fixedRows(); r < m->rows(); ++r) {
            if (m->text(r, 1) == QLatin1String("Total"))
                total = r;
            if (m->text(r, 4) == QLatin1String("Total : 2"))
                summaryTotal = r;
        }
        QVERIFY(total > 0 && summaryTotal > 0);
        QCOMPARE(m->text(total, 8), QStringLiteral("600.00"));
        QCOMPARE(m->text(summaryTotal, 8), m->text(total, 8));
        QCOMPARE((QStringList{rateOf(1), rateOf(6), rateOf(12)}), (QStringList{"-", "-", "-"}));

        const QString pdf = db.home().file(QStringLiteral("proposal.pdf"));
        printToPdf(w.get(), ui, pdf);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const QString text = qotest::pdfText(pdf).simplified();
        QVERIFY2(text.contains(note), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("2042.50")));
        QCOMPARE((QStringList{rateOf(1), rateOf(6), rateOf(12)}), (QStringList{"-", "-", "-"}));

        // The horizontal statement marks its proposal the same way.
        auto h = openReport(QStringLiteral("rptSalesStatementHorizantal"));
        statementOf(h.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        const GridModel* hm = h->grid()->gridModel();
        bool marked = false;
        for (int r = h->grid()->fixedRows(); r < hm->rows(); ++r)
            marked = marked || (hm->text(r, 3) == QLatin1String("95.00") && hm->text(r, 5) == note);
        QVERIFY(marked);
    }

    // Continuous printing builds the statement again for each party, so each
    // party's own weighings are on the paper; the party shown before comes back.
    void everyPartyOnPaper()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(qotest::seedReports());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptSalesStatement"));
        QVERIFY(WindowDriver(w.get()).set("txtFDate", QStringLiteral("01052024")));
        QVERIFY(WindowDriver(w.get()).set("txtTDate", QStringLiteral("31052024")));
        qotest::pickParties(w.get(), {QStringLiteral("RAM TRADERS"), QStringLiteral("SHREE BUILDERS")});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        QCOMPARE(w->grid()->gridModel()->rowData(1), 1);
        const QString pdf = db.home().file(QStringLiteral("parties.pdf"));
        printToPdf(w.get(), ui, pdf, true);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        const QString text = qotest::pdfText(pdf);
        for (const char* t : {"00125", "00127", "00126", "00300"}) // SHREE BUILDERS', then RAM TRADERS' challans
            QVERIFY2(text.contains(QLatin1String(t)), t);
        QCOMPARE(w->grid()->gridModel()->rowData(1), 1);
    }

    // Refused edits write nothing: over 25-04 to 05-05 the edit is refused
    // with the two-line message (Escape then drops it); without the rate
    // right typing on a summary rate opens no editor.
    void refusedEdits_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("messages");
        for (qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            const QString n = qotest::engineName(e) + QStringLiteral(": ");
            QTest::newRow(qPrintable(n + "two months")) << int(e) << true << "25042024" << "05052024"
                << QStringList{"Only Monthly Rate Can Change...\nFromDate And ToDate Month And Year Not Same!!"};
            QTest::newRow(qPrintable(n + "no rate right")) << int(e) << false << "01052024" << "31052024" << QStringList{};
        }
    }
    void refusedEdits()
    {
        QO_ENGINE_DB(db);
        QFETCH(bool, right);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, messages);
        QVERIFY(qotest::seedRatedSales(CnYear()));
        ls().CanChangeRate = right;
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptSalesStatement"));
        statementOf(w.get(), from, to);
        Grid* g = w->grid();
        const int line = summaryLine(*g, QStringLiteral("20 MM"), QStringLiteral("0.00"));
        QVERIFY(line > 0);
        QVERIFY(WindowDriver::typeCell(g, line, 7, QStringLiteral("125.5")));
        QCOMPARE(ui.messages(), messages);
        QCOMPARE(g->isEditing(), right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!g->isEditing());
        QCOMPARE(rateOf(1), QStringLiteral("-"));
    }
};

QTEST_MAIN(tst_sales_windows)
#include "tst_sales_windows.moc"
