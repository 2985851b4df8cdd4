// The current printer, its paper, and one print job end to end on the "PDF"
// printer, which every machine lists.
#include "platform/AppEnv.h"
#include "platform/print/PrinterTarget.h"
#include "platform/print/Printers.h"
#include "report_output/print/PrintPrimitives.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

// Selects the PDF printer, sets its paper, and runs jobs through PrinterTarget, then checks the
// files they leave behind. Printers holds one current printer, its paper and an output file name
// for the whole program, so the tests select PDF themselves and put back the orientation and file
// name they change. A job draws on a target, ends with endDoc, and only then is its file read. The
// home folder is a temporary one set before the first test, so files named by the program land
// there.
class tst_print_pdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfPrinterIsAlwaysListed();
    void paperCodes_data();
    void paperCodes();
    void printsToPdfFile();
    void eachJobWritesItsOwnFile();

private:
    // The folder is removed together with the test object, so the PDF files last until the final
    // test has read them.
    QTemporaryDir m_home;
};

void tst_print_pdf::initTestCase()
{
    QVERIFY(m_home.isValid());
    AppEnv::setHome(m_home.path());
}

void tst_print_pdf::pdfPrinterIsAlwaysListed()
{
    const QStringList names = Printers::names();
    QVERIFY(names.contains(QStringLiteral("PDF")));
    // contains would also accept a list with the printer in it twice.
    QCOMPARE(names.count(QStringLiteral("PDF")), 1);
    // The failing name comes first, so that the checks after it see the result of the successful
    // call.
    QVERIFY(!Printers::select(QStringLiteral("No Such Printer")));
    QVERIFY(Printers::select(QStringLiteral("PDF")));
    QCOMPARE(Printers::currentName(), QStringLiteral("PDF"));
    QCOMPARE(Printers::current().outputFormat(), QPrinter::PdfFormat);

    QComboBox combo;
    FillPrinterCombo(&combo);
    QVERIFY(combo.findText(QStringLiteral("PDF")) >= 0);
    QVERIFY(combo.currentIndex() >= 0);
}

// Sizes are inches times 1440: Letter is 8.5 x 1440 = 12240 by 11 x 1440 = 15840. Metric sheets
// are rounded: 210 mm is 11905.5 twips and becomes 11906.
void tst_print_pdf::paperCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QSizeF>("twips");
    QTest::newRow("A4") << 9 << QSizeF(11906, 16838);
    QTest::newRow("A5") << 11 << QSizeF(8391, 11906);
    QTest::newRow("Letter") << 1 << QSizeF(12240, 15840);
    QTest::newRow("Legal") << 5 << QSizeF(12240, 20160);
    QTest::newRow("Fanfold 12 in") << 40 << QSizeF(12240, 17280);
    QTest::newRow("Fanfold 13 in") << 41 << QSizeF(12240, 18720);
}

void tst_print_pdf::paperCodes()
{
    QFETCH(int, code);
    QFETCH(QSizeF, twips);
    QVERIFY(Printers::select(QStringLiteral("PDF")));
    QVERIFY(Printers::setPaperCode(code));
    QCOMPARE(Printers::paperCode(), code);
    QCOMPARE(Printers::pageSizeTwips(), twips);
    Printers::current().setPageOrientation(QPageLayout::Landscape);
    QCOMPARE(Printers::pageSizeTwips(), twips.transposed());
    // The printer object is shared by later rows and tests, which expect the sides unswapped.
    Printers::current().setPageOrientation(QPageLayout::Portrait);
}

// Reads the five bytes of the PDF signature. A file that cannot be opened gives an empty array, so
// the comparison fails as it should.
static QByteArray head(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(5);
}

void tst_print_pdf::printsToPdfFile()
{
    QVERIFY(Printers::select(QStringLiteral("PDF")));
    QVERIFY(Printers::setPaperCode(9));
    const QString file = m_home.filePath(QStringLiteral("slip.pdf"));
    Printers::setPdfOutputFile(file);
    {
        PrinterTarget target;
        PrintText(&target, QStringLiteral("WEIGHBRIDGE RECEIPT"), 2, 11000, 0, 720, QStringLiteral("Arial"), 14, true,
                  false, false, 0);
        // Right-aligned in a box 3000 wide at x = 7000, so the text ends at 10000.
        PrintText(&target, QStringLiteral("Gross 25.400"), 1, 3000, 7000, 1440, QString(), 10, false, false, false,
                  0x000000FF);
        target.line(500, 2000, 11000, 2000);
        target.line(500, 2200, 11000, 4000, true);
        QVERIFY(target.newPage());
        PrintText(&target, QStringLiteral("Page 2"), 0, 0, 0, 720, QString(), 0, false, false, false, 0);
        QVERIFY(target.endDoc());
        QVERIFY(target.error().isEmpty());
        QCOMPARE(target.pdfFile(), file);
    }
    QVERIFY(QFile::exists(file));
    QCOMPARE(head(file), QByteArray("%PDF-"));
    // The signature alone would satisfy the check above, so the size shows that content followed
    // it.
    QVERIFY(QFileInfo(file).size() > 500);
    QCOMPARE(Printers::lastPdfFile(), file);
    // The fixed name would otherwise stay in force for later jobs.
    Printers::setPdfOutputFile(QString());
}

void tst_print_pdf::eachJobWritesItsOwnFile()
{
    QVERIFY(Printers::select(QStringLiteral("PDF")));
    Printers::setPdfOutputFile(QString());
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        // A new target for each pass, so each text is a print job of its own and gets its own file
        // name.
        PrinterTarget target;
        PrintText(&target, QStringLiteral("Slip %1").arg(i), 0, 0, 0, 0, QString(), 0, false, false, false, 0);
        QVERIFY(target.endDoc());
        files << target.pdfFile();
    }
    QVERIFY(files.at(0) != files.at(1));
    for (const QString& f : files) {
        QVERIFY(f.startsWith(m_home.path()));
        QCOMPARE(head(f), QByteArray("%PDF-"));
    }
}

QTEST_MAIN(tst_print_pdf)
#include "tst_print_pdf.moc"
