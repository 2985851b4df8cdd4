// Reports printed through the print dialog onto the "PDF" printer on A4,
// portrait and landscape, read back with pdftotext: every shown column's
// heading and every figure of the totals is on the paper, whatever widths
// the screen gave the columns. The date-wise challan register, the
// weighbridge statement, a register whose column design is wider than any
// page, and two sales reports of many columns.
#include "Keys.h"
#include "PdfText.h"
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
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using reports::ReportWindow;

namespace {

using qotest::WindowDriver;

using qotest::child;

// Spaces run together, and the ligatures the PDF's fonts make ("ﬀ") spelt out.
QString flat(const QString& s) { return s.normalized(QString::NormalizationForm_KC).simplified(); }

// The caption lines of the grid's shown columns.
QStringList shownCaptions(const Grid& g)
{
    QStringList out;
    for (int c = 0; c < g.cols(); ++c) {
        if (g.colHidden(c) || g.colWidth(c) <= 0)
            continue;
        QString caption = g.textMatrix(0, c);
        caption.remove(QLatin1Char('\r'));
        for (const QString& line : caption.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                out << line.trimmed();
    }
    return out;
}

// The shown texts of the totals rows: the grand total and the trips' total.
QStringList totals(const Grid& g)
{
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        bool total = false;
        for (int c = 0; c < g.cols(); ++c) {
            const QString t = g.textMatrix(r, c);
            total = total || t == QLatin1String("Grand Total") || t.endsWith(QLatin1String(" Trip"));
        }
        if (!total)
            continue;
        for (int c = 0; c < g.cols(); ++c)
            if (!g.colHidden(c) && g.colWidth(c) > 0 && !g.textMatrix(r, c).trimmed().isEmpty())
                out << g.textMatrix(r, c).trimmed();
    }
    return out;
}

} // namespace

class tst_report_paper : public QObject {
    Q_OBJECT

    std::unique_ptr<qotest::TestDb> m_db;
    std::unique_ptr<Ui::ScriptedUi> m_ui;

    QString pdfFile() const { return m_db->home().file(QStringLiteral("paper.pdf")); }

    std::unique_ptr<ReportWindow> openMay(const QString& name)
    {
        std::unique_ptr<ReportWindow> w(qobject_cast<ReportWindow*>(WindowRegistry::create(name, nullptr)));
        if (!w || !qotest::showActive(w.get()))
            return nullptr;
        WindowDriver d(w.get());
        if (!d.set("txtFDate", QStringLiteral("01052024")) || !d.set("txtTDate", QStringLiteral("31052024")))
            return nullptr;
        qotest::WindowDriver::mouseClick(child<QPushButton>(w.get(), "cmdDetail"), Qt::LeftButton);
        return w;
    }

    // Print on the "PDF" printer, A4, the orientation asked for; the pages' texts.
    QStringList printA4(ReportWindow* w, bool landscape)
    {
        QFile::remove(pdfFile());
        m_ui->onModal([&](QWidget* d) {
            if (!qotest::showActive(d))
                return int(QDialog::Rejected);
            qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
            auto* printer = child<QComboBox>(d, "cmbPrinter");
            if (printer->currentText() != Printers::pdfName() && qotest::tabTo("cmbPrinter"))
                QTest::keyClicks(QApplication::focusWidget(), Printers::pdfName());
            auto* paper = child<QComboBox>(d, "cmbPaper");
            if (!paper->currentText().startsWith(QLatin1String("A4")) && qotest::tabTo("cmbPaper"))
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A4"));
            qotest::WindowDriver::mouseClick(child<QRadioButton>(d, landscape ? "optLandscape" : "optPotrait"), Qt::LeftButton);
            qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdPrint"), Qt::LeftButton);
            return static_cast<QDialog*>(d)->result();
        });
        qotest::WindowDriver::mouseClick(child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
        return qotest::pdfPages(pdfFile());
    }

    void checkPaper(ReportWindow* w)
    {
        const QStringList captions = shownCaptions(*w->grid());
        const QStringList sums = totals(*w->grid());
        QVERIFY(captions.size() >= 8);
        QVERIFY(!sums.isEmpty());
        for (bool landscape : {false, true}) {
            const QStringList pages = printA4(w, landscape);
            QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
            QVERIFY(!pages.isEmpty());
            const QString where = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
            for (const QString& page : pages)
                for (const QString& caption : captions)
                    QVERIFY2(flat(page).contains(caption),
                             qPrintable(where + QStringLiteral(": no heading ") + caption + '\n' + page));
            QString all;
            for (const QString& page : pages)
                all += flat(page) + QLatin1Char(' ');
            for (const QString& sum : sums)
                QVERIFY2(all.contains(sum), qPrintable(where + QStringLiteral(": no total ") + sum + '\n' + all));
        }
    }

private slots:
    void init()
    {
        m_db = std::make_unique<qotest::TestDb>();
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        QVERIFY(qotest::seedReports());
        WindowRegistry::clear();
        registerReportOutputWindows();
        registerReportWindows();
        AppEnv::forceInternet(true);
        m_ui = std::make_unique<Ui::ScriptedUi>();
        QVERIFY(Printers::select(Printers::pdfName()));
        Printers::setPdfOutputFile(pdfFile());
    }
    void cleanup()
    {
        Printers::setPdfOutputFile(QString());
        m_ui.reset();
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
        m_db.reset();
    }

    // The date-wise challan register as a new site has it: no column design.
    void challanRegister()
    {
        auto w = openMay(QStringLiteral("rptRpGeneralRegister"));
        QVERIFY(w);
        QVERIFY(w->grid()->rows() > 5);
        checkPaper(w.get());
    }

    // The weighbridge statement: seventeen columns.
    void statement()
    {
        auto w = openMay(QStringLiteral("rptWeightBridgeStatement"));
        QVERIFY(w);
        QVERIFY(w->grid()->rows() > 3);
        checkPaper(w.get());
    }

    // A register whose column design is wider than a landscape page.
    void wideRegister()
    {
        Connection& y = CnYear();
        const QString show = y.dialect().ident(QStringLiteral("Show"));
        const QStringList fields{"Sr. No.", "Slip No", "Date", "PassNo", "Vehicle No", "Party Name", "Site Name",
                                 "Item Name", "Sales Quantity", "Royalty Quantity", "Differ. Quantity", "Unit"};
        for (int c = 0; c < fields.size(); ++c)
            QVERIFY(y.exec(QStringLiteral("INSERT INTO tbReportDesign (Report, srno, Field, Width, %1, colno) "
                                          "VALUES ('rptRpGeneralRegister', ?, ?, 2600, 1, ?)")
                               .arg(show),
                           {c, fields[c], c}));
        auto w = openMay(QStringLiteral("rptRpGeneralRegister"));
        QVERIFY(w);
        QCOMPARE(shownCaptions(*w->grid()).size(), fields.size());
        checkPaper(w.get());
    }

    // The sales reports of many columns: the GST sales register (fourteen
    // columns, the bills of May) and the party, material and rate summary.
    void salesReports_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("GST sales register") << "rptSalesTaxRegisterGST";
        QTest::newRow("party, material and rate summary") << "rptPartyItemWiseSumm";
    }
    void salesReports()
    {
        QFETCH(QString, window);
        QVERIFY(qotest::seedSalesBills(CnYear()));
        auto w = openMay(window);
        QVERIFY(w);
        QVERIFY(w->grid()->rows() > 3);
        checkPaper(w.get());
    }
};

QTEST_MAIN(tst_report_paper)
#include "tst_report_paper.moc"
