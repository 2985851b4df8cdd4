// The older sales register, sales summary and purchase register windows
// driven as their users drive them: the period typed, the options clicked,
// Detail and Summary pressed, the grids read and printed on the "PDF"
// printer and read back; the messages of a wrong list text and of a bill
// without a tax type; the uplak box only in supervisor mode.
#include "Keys.h"
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "olderA_fixture.h"
#include "older_reports/sales/OlderSalesWindows.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/ReportOutputWindows.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using reports::ReportWindow;

namespace {

template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

void typeOver(QWidget* box, const QString& keys)
{
    qotest::WindowDriver::mouseClick(box, Qt::LeftButton);
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f == box || box->isAncestorOf(f));
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f, keys);
}

std::unique_ptr<ReportWindow> openReport(const QString& name)
{
    std::unique_ptr<ReportWindow> w(qobject_cast<ReportWindow*>(WindowRegistry::create(name, nullptr)));
    if (w && !qotest::showActive(w.get()))
        qWarning("the report window did not become active");
    return w;
}

void typePeriod(QWidget* w, const QString& from, const QString& to)
{
    typeOver(child<QLineEdit>(w, "txtFDate"), from);
    typeOver(child<QLineEdit>(w, "txtTDate"), to);
}

void click(QWidget* w, const char* name) { qotest::WindowDriver::mouseClick(child<QWidget>(w, name), Qt::LeftButton); }

// The texts of a grid's rows from its first data row, cells joined by "|"
// without the trailing empty ones, hidden columns left out.
QStringList gridRows(const Grid* g)
{
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->cols(); ++c)
            if (!g->colHidden(c))
                cells << g->textMatrix(r, c);
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Print through the print dialog onto the "PDF" printer, landscape; the text.
QString printed(QWidget* w, Ui::ScriptedUi& ui, const QString& pdf)
{
    if (!Printers::select(Printers::pdfName()))
        return {};
    Printers::setPdfOutputFile(pdf);
    ui.onModal([&](QWidget* d) {
        qotest::showActive(d);
        qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
        // a new report's first print starts in draft mode: the page is wanted here
        if (child<QCheckBox>(d, "chkDraftMode")->isChecked() && qotest::tabTo("chkDraftMode"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        auto* printer = child<QComboBox>(d, "cmbPrinter");
        if (printer->currentText() != Printers::pdfName()) {
            qotest::tabTo("cmbPrinter");
            QTest::keyClicks(QApplication::focusWidget(), Printers::pdfName());
        }
        qotest::WindowDriver::mouseClick(child<QRadioButton>(d, "optLandscape"), Qt::LeftButton);
        qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdPrint"), Qt::LeftButton);
        return static_cast<QDialog*>(d)->result();
    });
    click(w, "cmdPrint");
    Printers::setPdfOutputFile(QString());
    return qotest::pdfText(pdf).simplified();
}

qotest::TestDb* newSite()
{
    qotest::SeedValues seed;
    seed.startingMasters = true;
    return new qotest::TestDb(qotest::Engine::SQLite, seed);
}

} // namespace

class tst_olderA_windows : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WindowRegistry::clear();
        registerReportOutputWindows();
        registerOlderSalesWindows();
    }
    void cleanup()
    {
        ls().SuperSupervisorMode = false;
        WindowRegistry::clear();
    }

    // All bills with their returns: Detail lists them with the net sales;
    // Summary shows the months in a grid of their own under its heading,
    // and Print puts that grid on paper; back on Detail, the register with
    // its rate columns is printed.
    void salesRegisterDetailSummaryAndPaper()
    {
        std::unique_ptr<qotest::TestDb> db(newSite());
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(qotest::seedOlderA());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptSalesRegister"));
        QVERIFY(w);
        typePeriod(w.get(), QStringLiteral("01042024"), QStringLiteral("30062024"));
        click(w.get(), "optAll");
        click(w.get(), "chkSalesReturn");
        click(w.get(), "cmdDetail");
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(child<QLabel>(w.get(), "lblHead")->text(), QStringLiteral("Sales Register From 01-04-2024 To 30-06-2024"));
        const QStringList rows = gridRows(w->grid());
        QVERIFY2(rows.contains(QStringLiteral("3|20-04-2024|Cash : RAMESH||5000.00|0.00|5000.00")), qPrintable(rows.join('\n')));
        QVERIFY2(rows.last().startsWith(QStringLiteral("||Net Sales||585450.00|-0.01|5000.00|29000.00|225.00|225.00|1000.00")),
                 qPrintable(rows.last()));

        const QString detailText = printed(w.get(), ui, db->home().file(QStringLiteral("register.pdf")));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        for (const char* t : {"Sales Register From 01-04-2024 To 30-06-2024", "Bill No", "Party Name", "GST No", "Bill Amount",
                              "Tax Free", "B.GST 5.00%", "SGST 2.5%", "IGST 5.0%", "B.GST 12.00%", "Month : April 2024",
                              "Cash : RAMESH", "Monthly total of June 2024", "Sales Return", "CN1", "Net Sales", "585450.00",
                              "491071.43", "29464.29"})
            QVERIFY2(detailText.contains(QLatin1String(t)), t);
        QVERIFY(!detailText.contains(QLatin1String("B.GST 28.00%"))); // a column of 0 is not printed

        click(w.get(), "cmdSummary");
        auto* summary = child<Grid>(w.get(), "grdSummary");
        QVERIFY(summary->isVisible() && !w->grid()->isVisible());
        QCOMPARE(child<QLabel>(w.get(), "lblHead")->text(), QStringLiteral("Sales Summary From 01-04-2024 To 30-06-2024"));
        const QStringList months = gridRows(summary);
        QCOMPARE(months.first(), QStringLiteral("April 2024|265500.00|-0.01|5000.00|10000.00|250.00|250.00|0.00|223214.29|13392.86|13392.86"));
        QVERIFY2(months.contains(QStringLiteral("Sales Return")) && months.last().startsWith(QStringLiteral("Net Sales|585450.00")),
                 qPrintable(months.join('\n')));
        const QString summaryText = printed(w.get(), ui, db->home().file(QStringLiteral("summary.pdf")));
        for (const char* t : {"Sales Summary From 01-04-2024 To 30-06-2024", "Month", "April 2024", "June 2024", "Grand Total",
                              "Net Sales", "586500.00", "585450.00"})
            QVERIFY2(summaryText.contains(QLatin1String(t)), t);
        QVERIFY(!summaryText.contains(QLatin1String("Cash : RAMESH")));

        click(w.get(), "cmdDetail");
        QVERIFY(w->grid()->isVisible() && !summary->isVisible());
    }

    // A bill without a tax type: the whole register with its totals, and
    // the bill named; a typed party that is not in the list stops Detail
    // with its message and the focus in the list.
    void salesRegisterMessages()
    {
        std::unique_ptr<qotest::TestDb> db(newSite());
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(qotest::seedOlderA());
        QVERIFY(qotest::olderBill(CnYear(), "6", QDate(2024, 4, 6), 1, 0, 2, "1000", "25", "25", true, "1050"));
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptSalesRegister"));
        typePeriod(w.get(), QStringLiteral("01042024"), QStringLiteral("30062024"));
        click(w.get(), "cmdDetail");
        QCOMPARE(ui.messages(), QStringList{"Plese check Tax Type of Bill No : 6"});
        QCOMPARE(ui.last()->title, Ui::programTitle()); // a plain box
        const QStringList rows = gridRows(w->grid());
        QVERIFY2(rows.last().startsWith(QStringLiteral("||Grand Total||32550.00")), qPrintable(rows.join('\n')));

        ui.clear();
        typeOver(child<QComboBox>(w.get(), "cmbPCode"), QStringLiteral("NOBODY"));
        click(w.get(), "cmdDetail");
        QCOMPARE(ui.messages(), QStringList{"Select valid party"});
        QCOMPARE(ui.last()->title, QStringLiteral("Validation"));
        QCOMPARE(qotest::focusName(), QStringLiteral("cmbPCode"));
    }

    // The purchase register: a from date before GST is refused; a supplier
    // chosen from its list and "All" give that supplier's rows, printed; the
    // grand total's caption stands under the invoice date.
    void purchaseRegisterWindow()
    {
        std::unique_ptr<qotest::TestDb> db(newSite());
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(qotest::seedOlderA());
        Ui::ScriptedUi ui;
        auto w = openReport(QStringLiteral("rptPurcTaxRegisterGST"));
        QCOMPARE(child<QLineEdit>(w.get(), "txtFDate")->text(), QStringLiteral("01-04-2024"));
        typeOver(child<QLineEdit>(w.get(), "txtFDate"), QStringLiteral("30062017"));
        click(w.get(), "cmdDetail");
        QCOMPARE(ui.messages().value(0), QStringLiteral("Should be greater than 01-07-2017"));
        QCOMPARE(ui.shown().front().title, QStringLiteral("GST"));
        ui.clear();
        typePeriod(w.get(), QStringLiteral("01052024"), QStringLiteral("31052024"));
        typeOver(child<QComboBox>(w.get(), "cmbPcode"), QStringLiteral("STONE SUPPLY"));
        click(w.get(), "optAll");
        click(w.get(), "cmdDetail");
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(gridRows(w->grid()),
                 (QStringList{"1|SUP/77|05-May-24|STONE SUPPLY|24AAFCS9876K1Z1|24-GUJARAT|1000.00|5.00|25.00|25.00||1050.00",
                              "1|SUP/77|05-May-24|STONE SUPPLY|24AAFCS9876K1Z1|24-GUJARAT|2000.00|18.00|180.00|180.00||2360.00",
                              "||Grand Total||||3000.00||205.00|205.00|0.00|3410.00"}));
        const QString text = printed(w.get(), ui, db->home().file(QStringLiteral("purchase.pdf")));
        for (const char* t : {"Purchase Register from 01-05-2024 to 31-05-2024", "Supplier's Name", "GSTIN/UIN of Recipient",
                              "Place Of Supply", "SUP/77", "24-GUJARAT", "Grand Total", "3410.00", "2360.00"})
            QVERIFY2(text.contains(QLatin1String(t)), t);
    }

    // "Including Uplack" is there for the supervisor only.
    void uplakBoxForSupervisorOnly()
    {
        std::unique_ptr<qotest::TestDb> db(newSite());
        QVERIFY2(db->ok(), qPrintable(db->error()));
        for (bool supervisor : {false, true}) {
            ls().SuperSupervisorMode = supervisor;
            auto w = openReport(QStringLiteral("rptSalesSummary"));
            QCOMPARE(child<QCheckBox>(w.get(), "chkUpLug")->isVisible(), supervisor);
        }
    }
};

QTEST_MAIN(tst_olderA_windows)
#include "tst_olderA_windows.moc"
