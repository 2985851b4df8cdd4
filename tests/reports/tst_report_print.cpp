// A register of three pages through the print dialog onto the "PDF" printer
// and into the preview, and through the export into a workbook, read back:
// the company heading, the title, page numbers, "Continue to Page" lines, a
// page range, the copies, a failed print, the heading rows and captions.
#include "Keys.h"
#include "PdfText.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "XlsxRead.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/ReportOutputWindows.h"
#include "report_output/export/frmExport.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportWindow.h"
#include "tst_report_typing.h"
#include "tst_reports_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using reports::ReportWindow;

namespace {

using qotest::WindowDriver;

using qotest::child;

// 70 challans with pass numbers over May: a register of three pages.
//
// The column design hides the slip, vehicle and site columns, so the page
// holds the rest.
bool seedPages()
{
    Connection& y = CnYear();
    // Show is a keyword in some SQL dialects, so the connection's own dialect writes the
    // identifier.
    const QString show = y.dialect().ident(QStringLiteral("Show"));
    // The three bound values all follow c: for 4 the row gets srno 4, Field C4 and colno 4. The
    // literal 0 under Show is what hides the column; the width of 900 does not.
    for (int c : {1, 4, 6})
        if (!y.exec(QStringLiteral("INSERT INTO tbReportDesign (Report, srno, Field, Width, %1, colno) "
                                   "VALUES ('rptChlnRegDetail', ?, ?, 900, 0, ?)")
                        .arg(show),
                    {c, QStringLiteral("C%1").arg(c), c}))
            return false;
    // The id, date and pass number here are placeholders that the loop overwrites. The remaining
    // values are shared by all 70 challans, and the 10.0 gives the 700 that these rows add to the
    // grand total.
    qotest::Weighing w{0, QDate(2024, 5, 1), QString(), 11, 21, 10.0, 10.0, 0.0};
    bool ok = qotest::seedReports();
    // A failed insert clears ok and ends the loop, so init stops at its check of the seeding
    // instead of at a puzzling row count later.
    for (int i = 0; ok && i < 70; ++i) {
        w.id = 1000 + i;
        // The day runs from 1 to 28 and starts again: i = 27 gives 28 May, i = 28 gives 1 May and
        // the last, i = 69, gives 14 May. Every date so falls inside the period typed in init.
        w.date = QDate(2024, 5, 1 + i % 28);
        // Padded with zeros to five digits, so the numbers run from 02000 to 02069.
        w.passNo = QStringLiteral("%1").arg(2000 + i, 5, 10, QLatin1Char('0'));
        ok = qotest::insertWeighing(CnYear(), w);
    }
    return ok;
}

} // namespace

// Each test starts with a new database and a register already filled by init. A test first gives
// m_ui a handler for the coming dialog and then clicks the register's button; the handler works
// the dialog while it is open, and the test checks the file, the messages and the noted results
// after the click returns.
class tst_report_print : public QObject {
    Q_OBJECT

    std::unique_ptr<qotest::TestDb> m_db;
    std::unique_ptr<ReportWindow> m_window;
    // Runs the handlers given to onModal when a dialog opens, and keeps the messages shown, so
    // that a test can compare them.
    std::unique_ptr<Ui::ScriptedUi> m_ui;

    // The dialog of the print button, shown and active; the printer "PDF",
    // landscape.
    static void preparePrintDialog(QWidget* d)
    {
        // Focus and typed keys reach only an active window, so this comes before any tabbing. A
        // failed check returns from this helper alone: the handler that called it still goes on,
        // with the test marked as failed.
        QVERIFY(qotest::showActive(d));
        QVERIFY(qotest::WindowDriver::worksEnded()); // the opening's reads, as the clerk waits for them
        auto* printer = child<QComboBox>(d, "cmbPrinter");
        // Init has already selected this printer, so the typing is needed only when the dialog
        // opens on another one. The keys go to whichever widget has the focus, hence the check on
        // tabTo first.
        if (printer->currentText() != Printers::pdfName()) {
            QVERIFY(qotest::tabTo("cmbPrinter"));
            QTest::keyClicks(QApplication::focusWidget(), Printers::pdfName());
        }
        QCOMPARE(printer->currentText(), Printers::pdfName());
        QVERIFY(!child<QCheckBox>(d, "chkDraftMode")->isChecked());
        // Twelve columns need the width of a landscape page.
        qotest::WindowDriver::mouseClick(child<QRadioButton>(d, "optLandscape"), Qt::LeftButton);
        QVERIFY(child<QRadioButton>(d, "optLandscape")->isChecked());
    }

    // The path lies in the home of the current TestDb, so it can be asked for only while m_db
    // exists.
    QString pdfFile() const { return m_db->home().file(QStringLiteral("register.pdf")); }

private slots:
    void init()
    {
        // The database comes first: seedPages writes through CnYear(), and the register reads its
        // rows from there.
        m_db = std::make_unique<qotest::TestDb>();
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        QVERIFY(seedPages());
        WindowRegistry::clear();
        registerReportOutputWindows();
        registerReportWindows();
        AppEnv::forceInternet(true);
        // In place before the window is made, so that anything the window shows on opening goes to
        // the script.
        m_ui = std::make_unique<Ui::ScriptedUi>();
        // The cast gives null when the registry has no such window or it is not a ReportWindow;
        // the next check catches both.
        m_window.reset(qobject_cast<ReportWindow*>(WindowRegistry::create(QStringLiteral("rptChlnRegDetail"), nullptr)));
        QVERIFY(m_window);
        QVERIFY(qotest::showActive(m_window.get()));
        // The dates are typed as day, month and year digits without separators; the title later
        // shows them as 01-05-2024 and 31-05-2024.
        QVERIFY(WindowDriver(m_window.get()).set("txtFDate", QStringLiteral("01052024")));
        QVERIFY(WindowDriver(m_window.get()).set("txtTDate", QStringLiteral("31052024")));
        qotest::WindowDriver::mouseClick(child<QPushButton>(m_window.get(), "cmdDetail"), Qt::LeftButton);
        // One caption row, 74 challans (the 70 of seedPages and 4 from seedReports), the grand
        // total and 4 more closing rows: 80 in all. A change to either seeding must be carried
        // through here, to the total of 729.000 and to the last row of the export.
        QCOMPARE(m_window->grid()->rows(), 1 + 74 + 1 + 4);
        QVERIFY(Printers::select(Printers::pdfName()));
        Printers::setPdfOutputFile(pdfFile());
    }
    void cleanup()
    {
        // The output file, the internet setting and the window registry belong to the whole
        // process, so they are put back for the next test. The window goes before the database it
        // reads from.
        Printers::setPdfOutputFile(QString());
        m_window.reset();
        m_ui.reset();
        AppEnv::forceInternet(std::nullopt);
        WindowRegistry::clear();
        m_db.reset();
    }

    // Print with all pages: three pages with the heading, the title, the page
    // numbers and a "Continue to Page" line on each full page.
    void printsAllPages()
    {
        // Neither Accepted nor Rejected has the value -1, so a handler that never ran cannot pass
        // for a closed dialog.
        int result = -1;
        // Must be set before the click on the register's button, because that click returns only
        // after the dialog has closed. For the same reason the handler may hold the local
        // variables by reference.
        m_ui->onModal([&](QWidget* d) {
            preparePrintDialog(d);
            qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdPrint"), Qt::LeftButton);
            result = static_cast<QDialog*>(d)->result();
            return result;
        });
        qotest::WindowDriver::mouseClick(child<QPushButton>(m_window.get(), "cmdPrint"), Qt::LeftButton);
        // Checked before the pages, so that a failed print shows its own message in the test log.
        QVERIFY2(m_ui->messages().isEmpty(), qPrintable(m_ui->messages().join('\n')));
        QCOMPARE(result, int(QDialog::Accepted));
        const QStringList pages = qotest::pdfPages(pdfFile());
        QCOMPARE(pages.size(), 3);
        for (int p = 0; p < 3; ++p) {
            QVERIFY2(pages[p].contains(QStringLiteral("Page No %1").arg(p + 1)), qPrintable(pages[p]));
            QVERIFY(pages[p].contains(QStringLiteral("Party Name")));
        }
        QVERIFY(pages[0].contains(QStringLiteral("Test Stone Crusher")));
        QVERIFY(pages[0].contains(QStringLiteral("D.C. Challan Register form 01-05-2024 to 31-05-2024")));
        QVERIFY(pages[0].contains(QStringLiteral("Continue to Page 2")));
        QVERIFY(pages[1].contains(QStringLiteral("Continue to Page 3")));
        // The last page has nothing to continue to; the totals stand there instead.
        QVERIFY(!pages[2].contains(QStringLiteral("Continue to Page")));
        QVERIFY(pages[2].contains(QStringLiteral("Grand Total")));
        QVERIFY(pages[2].contains(QStringLiteral("729.000"))); // 70 x 10 and the May rows 29
    }

    // Pages 2 to 3 of the three print two pages.
    void printsAPageRange()
    {
        m_ui->onModal([&](QWidget* d) {
            preparePrintDialog(d);
            qotest::WindowDriver::mouseClick(child<QRadioButton>(d, "optRange"), Qt::LeftButton);
            // QVERIFY needs a function returning void, and this handler returns int. A field that
            // does not take its text therefore ends the dialog as rejected, and the page checks
            // below fail.
            if (!WindowDriver(d).set("txtFromPage", QStringLiteral("2")))
                return int(QDialog::Rejected);
            if (!WindowDriver(d).set("txtToPage", QStringLiteral("3")))
                return int(QDialog::Rejected);
            qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdPrint"), Qt::LeftButton);
            return static_cast<QDialog*>(d)->result();
        });
        qotest::WindowDriver::mouseClick(child<QPushButton>(m_window.get(), "cmdPrint"), Qt::LeftButton);
        const QStringList pages = qotest::pdfPages(pdfFile());
        QCOMPARE(pages.size(), 2);
        // The printed pages keep their numbers from the full report: the first sheet of this range
        // is page 2 and still points on to page 3.
        QVERIFY(pages[0].contains(QStringLiteral("Page No 2")));
        QVERIFY(pages[1].contains(QStringLiteral("Page No 3")));
        QVERIFY(pages[0].contains(QStringLiteral("Continue to Page 3")));
    }

    // Preview composes the same three pages; the dialog stays open after it.
    void previews()
    {
        QString caption;
        bool stillOpen = false;
        m_ui->onModal([&](QWidget* d) {
            preparePrintDialog(d);
            // Set from inside the first handler, while the print dialog is open, because the
            // preview is a second modal window on top of it. Returning 0 closes the preview and
            // lets the click on cmdPreview return.
            m_ui->onModal([&](QWidget* preview) {
                caption = preview->windowTitle();
                return 0;
            });
            qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdPreview"), Qt::LeftButton);
            // Read before the click on cmdCancel, which closes the dialog.
            stillOpen = d->isVisible();
            qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
            return static_cast<QDialog*>(d)->result();
        });
        qotest::WindowDriver::mouseClick(child<QPushButton>(m_window.get(), "cmdPrint"), Qt::LeftButton);
        // The caption ends with the number of pages composed, which must agree with the three that
        // printing gives.
        QVERIFY(caption.endsWith(QStringLiteral("Of 3)")));
        QVERIFY(stillOpen);
        QVERIFY(!QFile::exists(pdfFile()));
    }

    // No copies print nothing and close the dialog; a print that fails is
    // told and the dialog stays open.
    void copiesAndFailures()
    {
        int result = -1;
        m_ui->onModal([&](QWidget* d) {
            preparePrintDialog(d);
            if (!WindowDriver(d).set("txtNoOfCopies", QStringLiteral("0")))
                return int(QDialog::Rejected);
            qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdPrint"), Qt::LeftButton);
            result = static_cast<QDialog*>(d)->result();
            return result;
        });
        qotest::WindowDriver::mouseClick(child<QPushButton>(m_window.get(), "cmdPrint"), Qt::LeftButton);
        // Zero copies counts as a finished print: the dialog is accepted although no file is
        // written.
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(!QFile::exists(pdfFile()));

        // The folder does not exist, so the PDF cannot be written and the print fails.
        Printers::setPdfOutputFile(m_db->home().file(QStringLiteral("no-such-folder/register.pdf")));
        bool stillOpen = false;
        m_ui->onModal([&](QWidget* d) {
            preparePrintDialog(d);
            qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdPrint"), Qt::LeftButton);
            // Both are needed: the dialog must still be on the screen and must not have been
            // accepted. They are read before cmdCancel changes them.
            stillOpen = d->isVisible() && static_cast<QDialog*>(d)->result() != int(QDialog::Accepted);
            qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
            return static_cast<QDialog*>(d)->result();
        });
        // Drops earlier messages, so that the single one counted below comes from the failed
        // print. The handler set just above is still needed by the next click.
        m_ui->clear();
        qotest::WindowDriver::mouseClick(child<QPushButton>(m_window.get(), "cmdPrint"), Qt::LeftButton);
        QVERIFY(stillOpen);
        QCOMPARE(m_ui->messages().size(), 1);
        QVERIFY(m_ui->messages().first().startsWith(QStringLiteral("The report could not be printed.")));
    }

    // The same grid exported: the heading rows, the captions and the rows.
    void exportsTheGrid()
    {
        QStringList opened;
        // Takes the place of opening the workbook: it notes the path and reports success, which is
        // how the test learns where the file went.
        frmExport::openWorkbook() = [&](const QString& p) { opened << p; return true; };
        m_ui->onModal([&](QWidget* d) {
            qotest::showActive(d);
            qotest::WindowDriver::mouseClick(child<QPushButton>(d, "cmdExport"), Qt::LeftButton);
            return static_cast<QDialog*>(d)->result();
        });
        qotest::WindowDriver::mouseClick(child<QPushButton>(m_window.get(), "cmdExport"), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        // The export says where the file went.
        QCOMPARE(m_ui->messages(), QStringList{QStringLiteral("The grid is exported to ")
                                               + QDir::toNativeSeparators(opened.first())});
        const qotest::SheetXml s = qotest::readSheet(opened.first());
        QVERIFY(s.ok);
        QVERIFY(s.rowValues(1).contains(QStringLiteral("Test Stone Crusher")));
        // Zero means not found yet and also ends the search at the first match, within the first
        // ten rows. The rows after it are counted from here, so the number of heading rows is not
        // fixed.
        int captions = 0;
        for (int r = 1; r <= 10 && !captions; ++r)
            if (s.rowValues(r).contains(QStringLiteral("Party Name")))
                captions = r;
        QVERIFY(captions > 1);
        bool title = false;
        for (int r = 1; r < captions; ++r)
            title = title || s.rowValues(r).contains(QStringLiteral("D.C. Challan Register form 01-05-2024 to 31-05-2024"));
        QVERIFY(title);
        // Pass number 00125 is not among the 02000 to 02069 of seedPages, so the first challan
        // comes from seedReports. It also shows that the leading zeros survive the export.
        QCOMPARE(s.rowValues(captions + 1).value(2), QStringLiteral("00125"));
        // The same count as in init without the caption row: with the captions in row 5, the last
        // row would be 84.
        QCOMPARE(s.lastRow(), captions + 74 + 1 + 4);
    }
};

QTEST_MAIN(tst_report_print)
#include "tst_report_print.moc"
