// The bill selection and e-invoice windows on the screen people use
// (1366x768) with a month of bills in them: the selection list shows a whole
// run of 25 bills with every column in view and Ctrl+P hands it to direct
// grid printing; the e-invoice window opens just inside the main window,
// takes the whole screen once active, and its list then shows the bills.
#include "InvoiceDbFixture.h"
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "invoicing/bills/frmBillPrintingSelect.h"
#include "invoicing/einvoice/frmEInvoice.h"
#include "platform/AppEnv.h"
#include "platform/OffscreenScreen.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/ReportOutputWindows.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QTest>

using namespace invoices;

namespace {

constexpr int kBills = 30;

bool seedBills()
{
    invdb::setCompany();
    ls().FinYearFrom = QDate(2024, 4, 1);
    ls().FinYearTo = QDate(2025, 3, 31);
    if (!invdb::seedMasters(CnYear()))
        return false;
    for (int i = 1; i <= kBills; ++i)
        if (!invdb::insertBill(CnYear(), {i, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QDate(2024, 5, i),
                                          QString()}))
            return false;
    return true;
}

} // namespace

class tst_window_room : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerReportOutputWindows(); }
    void selectionShowsARun();
    void einvoicePlacedThenMaximised();
};

void tst_window_room::selectionShowsARun()
{
    qotest::TestDb db;
    QVERIFY(db.ok() && seedBills());
    AppEnv::forceInternet(true);
    Printers::select(Printers::pdfName());
    Ui::ScriptedUi ui;
    frmBillPrintingSelect w;
    SlipPrintRequest r;
    r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
    r.BillType = QStringLiteral("SALES");
    r.BillDate = QDate(2024, 5, 1);
    w.setSlipPrint(r);
    QVERIFY(qotest::showActive(&w));
    Grid* g = w.grdBill;
    QCOMPARE(g->rows() - g->fixedRows(), kBills);
    QVERIFY2(g->rowsShownWhole() >= frmBillPrintingSelect::kBillRowsShown,
             qPrintable(QString::number(g->rowsShownWhole())));
    QVERIFY(g->colsOutside().isEmpty());
    QVERIFY(QApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry()));

    // Ctrl+P on the list: the direct grid printing window, over this list.
    QString opened;
    ui.onModal([&](QWidget* m) {
        opened = m->objectName();
        return 0;
    });
    g->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(opened, QStringLiteral("frmFlxGridPrint"));
    AppEnv::forceInternet(std::nullopt);
}

void tst_window_room::einvoicePlacedThenMaximised()
{
    qotest::TestDb db;
    QVERIFY(db.ok() && seedBills());
    QVERIFY(CnYear().exec(QStringLiteral("UPDATE Sale SET IRN = ''")));
    QMainWindow main;
    main.setCentralWidget(new QMdiArea);
    main.setGeometry(QApplication::primaryScreen()->availableGeometry().adjusted(0, 30, 0, 0));
    main.show();
    Ui::ScriptedUi ui;
    auto* w = new einvoice::frmEInvoice(&main);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlags(w->windowFlags() | Qt::Dialog);
    w->show();
    // Opening: 100 twips inside the main window, 300 twips narrower and 1300 twips lower.
    const QRect m = main.geometry();
    QCOMPARE(w->geometry(), QRect(m.left() + 6, m.top() + 6, m.width() - 20, m.height() - 86));
    // Once it is the active window it takes the whole screen.
    QVERIFY(qotest::showActive(w));
    QTRY_VERIFY(w->isMaximized());
    qotest::WindowDriver d(w);
    QVERIFY(d.set("txtFDate", QStringLiteral("01-05-2024")));
    QVERIFY(d.set("txtTDate", QStringLiteral("31-05-2024")));
    QVERIFY(d.press("cmdDetail"));
    Grid* g = w->grdReport;
    QCOMPARE(g->rows() - g->fixedRows(), kBills);
    QVERIFY2(g->rowsShownWhole() >= 25, qPrintable(QString::number(g->rowsShownWhole())));
    w->close();
}

QO_TEST_MAIN_1366(tst_window_room)
#include "tst_window_room.moc"
