// The workbook reader on workbooks of other programs: the same rows written
// by libxlsxwriter, by openpyxl (inline texts, parts named from the root) and
// by LibreOffice read alike, and the second sheet only when it is asked for;
// XML written by hand (prefixed elements, texts made of runs, cells without
// references, days from 1904) reads as a spreadsheet shows it. Files that
// are no workbook say why, and workbooks that unpack into millions of cells
// or a huge list of texts are refused with the limit they passed, while
// millions of cells on a sheet not asked for are never unpacked.
#include "TestDb.h"
#include "Workbooks.h"
#include "platform/archive/ZipArchive.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// It begins with a digit and mixes digits with letters, yet has to come back as the same text from
// each writer's file.
const QString kIrn = QStringLiteral("9f2c4e6a8b0d1f3e5a7c9b1d3f5e7a9c0b2d4f6e8a1c3e5b7d9f0a2c4e6b8d0f");
// Letters outside Latin-1 together with & and < > test both the encoding and the XML escaping: a
// reader that dropped either would fail the comparison in threeWriters.
const QString kParty = QStringLiteral("\u015Ar\u012B Ga\u1E47e\u015Ba & Sons <Surat>");
// The position in this list is the column number used throughout: 0 is Doc No, 3 is Amount and 5
// is IRN. Moving an entry means renumbering the cells written and checked below.
const QStringList kHeads = {"Doc No", "Doc Date", "Ack No", "Amount", "Party", "IRN"};

// Builds the same long text on each call, so one call can write it and another can check it. From
// 21 characters it grows by 8 until it reaches 900: 110 rounds give 901, and the ending of 13
// makes 914.
QString qrText()
{
    QString s = QStringLiteral("eyJhbGciOiJSUzI1NiJ9.");
    while (s.size() < 900)
        s += QStringLiteral("AbCd-_09");
    return s + QStringLiteral(".c2lnbmF0dXJl");
}

// The rows every writer writes: headings, then two rows (the second with an
// empty party cell).
bool writeWithLibxlsxwriter(const QString& path)
{
    xlsx::Workbook book(path);
    xlsx::Sheet s = book.addSheet(QStringLiteral("Result"));
    xlsx::Format date;
    // A date is stored as a plain day number, and this format is what makes a spreadsheet show it
    // as a date. That is why threeWriters expects the kind Number for these cells.
    date.numFormat = QStringLiteral("dd-mm-yyyy");
    for (int c = 0; c < kHeads.size(); ++c)
        s.text(0, c, kHeads[c]);
    s.text(1, 0, QStringLiteral("00012/24-25"));
    s.date(1, 1, QDate(2024, 5, 31), date);
    // Fifteen digits still fit a double exactly (whole numbers do up to 2^53, about 9.007e15), so
    // the reader can be held to each digit.
    s.number(1, 2, 112410099887766.0);
    s.number(1, 3, 1234.5);
    s.text(1, 4, kParty);
    s.text(1, 5, kIrn);
    s.text(2, 0, QStringLiteral("AB-7"));
    s.date(2, 1, QDate(2024, 6, 2), date);
    s.number(2, 2, 112410099887767.0);
    s.number(2, 3, -0.25);
    s.text(2, 5, qrText());
    // A second sheet with other contents, so that reading the wrong sheet shows at once in the
    // name, the texts and the row count.
    xlsx::Sheet other = book.addSheet(QStringLiteral("Other"));
    other.text(0, 0, QStringLiteral("Not this sheet"));
    other.number(0, 1, 1);
    // The result of closing is the result of the function, so a workbook that could not be
    // finished fails the test before anything is read.
    return book.close();
}

// Hands the same rows to the openpyxl helper as JSON. Only the rows of the first sheet are passed,
// although threeWriters also asks this file for a sheet named Other, so the helper has to supply
// that one. On failure the reason is left in why.
bool writeWithOpenpyxl(const QString& path, QString* why)
{
    QJsonArray heads;
    for (const QString& h : kHeads)
        heads << h;
    // JSON has no date type, so a date travels as an object with the key "date". The null value in
    // the last row stands for the empty party cell and keeps the long text in column 5.
    const QJsonArray rows = {
        heads,
        QJsonArray{"00012/24-25", QJsonObject{{"date", "2024-05-31"}}, 112410099887766.0, 1234.5, kParty, kIrn},
        QJsonArray{"AB-7", QJsonObject{{"date", "2024-06-02"}}, 112410099887767.0, -0.25, QJsonValue(), qrText()}};
    return qotest::openpyxlWorkbook(path, rows, why);
}

// Adds the parts in the order given and commits after the last one. The first part that cannot be
// added ends the work with false, and commit is then not reached.
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts)
{
    zip::ZipWriter w(path);
    if (!w.open())
        return false;
    for (const auto& p : parts)
        if (!w.addData(p.first, p.second))
            return false;
    return w.commit();
}

// Wraps ready-made Relationship elements in their root element. The body goes in as it is, so the
// caller must pass well-formed XML.
QByteArray rels(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           body + "</Relationships>";
}

// A package of one sheet whose XML is as given.
bool writeOneSheet(const QString& path, const QByteArray& sheetXml)
{
    const QByteArray ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The parts form a chain the reader has to follow: the root relationships name
    // xl/workbook.xml, its sheet carries r:id "s", and the workbook's own relationships turn "s"
    // into worksheets/sheet1.xml, which counts from xl/. Break one link and the refusals about the
    // sheet "Result" would give another reason.
    return writeZip(
        path,
        {{QStringLiteral("_rels/.rels"),
          rels("<Relationship Id=\"a\" Type=\"" + ns + "/officeDocument\" Target=\"xl/workbook.xml\"/>")},
         {QStringLiteral("xl/workbook.xml"),
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + ns +
              "\"><sheets><sheet name=\"Result\" sheetId=\"1\" r:id=\"s\"/></sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          rels("<Relationship Id=\"s\" Type=\"" + ns + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>")},
         {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml}});
}

} // namespace

class tst_xlsx_reader : public QObject {
    Q_OBJECT
private slots:
    void threeWriters_data();
    void threeWriters();
    void byHand();
    void refusals_data();
    void refusals();
};

void tst_xlsx_reader::threeWriters_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("libxlsxwriter") << "libxlsxwriter";
    QTest::newRow("openpyxl") << "openpyxl";
    QTest::newRow("LibreOffice") << "LibreOffice";
}

// Each row makes its workbook in its own way and then passes through the same checks, so a
// difference between the writers shows as a failure of that row alone.
void tst_xlsx_reader::threeWriters()
{
    QFETCH(QString, writer);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("result.xlsx"));
    QString why;
    if (writer == QLatin1String("openpyxl")) {
        QVERIFY2(writeWithOpenpyxl(path, &why), qPrintable(why));
    } else {
        QVERIFY(writeWithLibxlsxwriter(path));
        if (writer == QLatin1String("LibreOffice")) {
            // The path is about to be overwritten with that of the converted copy, so the file to
            // convert is kept under a name of its own.
            const QString source = path;
            QVERIFY2(qotest::libreOfficeCopy(source, dir.filePath(QStringLiteral("lo")), &path, &why), qPrintable(why));
        }
    }
    xlsx::SheetValues s;
    QVERIFY2(xlsx::ReadFirstSheet(path, &s, &why), qPrintable(why));
    QCOMPARE(s.name, QStringLiteral("Result"));
    QCOMPARE(s.rows, 3);
    for (int c = 0; c < kHeads.size(); ++c)
        QCOMPARE(s.at(0, c).text, kHeads[c]);
    QCOMPARE(s.at(1, 0).text, QStringLiteral("00012/24-25"));
    QCOMPARE(s.at(1, 0).kind, xlsx::CellValue::Text);
    QCOMPARE(s.at(1, 1).kind, xlsx::CellValue::Number);
    // The day number becomes a date only through dateOf, which belongs to the sheet because the
    // first day differs between workbooks. Counted from 1900, 31 May 2024 is day 45443.
    QCOMPARE(s.dateOf(s.at(1, 1).number), QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
    QCOMPARE(s.dateOf(s.at(2, 1).number), QDateTime(QDate(2024, 6, 2), QTime(0, 0)));
    // A number cell has a text too, and it must show the whole number, with no exponent and no
    // decimals.
    QCOMPARE(s.at(1, 2).text, QStringLiteral("112410099887766"));
    QCOMPARE(s.at(1, 3).number, 1234.5);
    QCOMPARE(s.at(2, 3).number, -0.25);
    QCOMPARE(s.at(1, 4).text, kParty);
    QVERIFY(s.at(2, 4).isEmpty());
    QCOMPARE(s.at(1, 5).text, kIrn);
    QCOMPARE(s.at(2, 5).text, qrText());
    QCOMPARE(s.at(2, 0).text, QStringLiteral("AB-7"));

    // The second sheet only when it is asked for.
    xlsx::ReadLimits second;
    // Sheets are counted from 0 here but from 1 in messages: index 1 is the second sheet, and
    // index 2 below is reported as "no sheet 3".
    second.sheet = 1;
    // The same SheetValues is filled again; name and row count must be those of the new sheet,
    // with nothing left from the three rows before.
    QVERIFY2(xlsx::ReadSheet(path, second, &s, &why), qPrintable(why));
    QCOMPARE(s.name, QStringLiteral("Other"));
    QCOMPARE(s.at(0, 0).text, QStringLiteral("Not this sheet"));
    QCOMPARE(s.rows, 1);
    second.sheet = 2;
    QVERIFY(!xlsx::ReadSheet(path, second, &s, &why));
    QCOMPARE(why, QStringLiteral("The workbook could not be read: it has no sheet 3."));
}

// The helper script writes the workbook, and the expectations here are its counterpart: a change
// to the rows in one needs the same change in the other.
void tst_xlsx_reader::byHand()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("byhand.xlsx"));
    QString why;
    QVERIFY2(qotest::pythonWorkbook({QStringLiteral("byhand"), path}, &why), qPrintable(why));
    xlsx::SheetValues s;
    QVERIFY2(xlsx::ReadFirstSheet(path, &s, &why), qPrintable(why));
    QCOMPARE(s.name, QStringLiteral("Result"));
    QCOMPARE(s.rows, 2);
    QCOMPARE(s.at(0, 0).text, QStringLiteral("Doc No"));
    QCOMPARE(s.at(0, 1).text, QStringLiteral("Ack No")); // two runs; the phonetic reading left out
    QCOMPARE(s.at(0, 2).text, QStringLiteral(" Doc Date "));
    QCOMPARE(s.at(1, 0).text, QStringLiteral("00012/24-25"));
    QCOMPARE(s.at(1, 1).text, QStringLiteral("112410099887766"));
    QVERIFY(s.date1904);
    // With date1904 set, day 0 is 1 January 1904, so 44346 is 31 May 2025. Counted from 1900 the
    // same number would land about four years earlier.
    QCOMPARE(s.dateOf(s.at(1, 2).number), QDateTime(QDate(1904, 1, 1).addDays(44346), QTime(0, 0)));
    // This cell arrives as a finished date and time in dateTime, so it needs no dateOf, unlike the
    // day number in column 2.
    QCOMPARE(s.at(1, 4).kind, xlsx::CellValue::DateTime);
    QCOMPARE(s.at(1, 4).dateTime, QDateTime(QDate(2024, 5, 31), QTime(14, 5)));
    QCOMPARE(s.at(1, 5).number, 1.0);
    QCOMPARE(s.at(1, 6).text, QStringLiteral("00012/24-25x"));
    QVERIFY(s.at(1, 3).isEmpty());

    // Only the columns asked for are kept.
    xlsx::ReadLimits two;
    two.columns = 2;
    QVERIFY2(xlsx::ReadSheet(path, two, &s, &why), qPrintable(why));
    // Two rows of two columns make 4 cells; the wider columns checked above leave no entries
    // behind.
    QCOMPARE(int(s.cells.size()), 4);
}

// The first word of kind picks how the file is made, and further words are arguments for the
// helper script. An empty reason means the workbook must be read.
void tst_xlsx_reader::refusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // what follows "The workbook could not be read: "
    QTest::newRow("a text file") << "text"
                                 << "it is no .xlsx workbook (an .xlsx workbook is a zip package; this file is not).";
    QTest::newRow("an empty file") << "empty" << "the file is empty.";
    QTest::newRow("an older workbook")
        << "xls" << "it is an older .xls workbook or a password-protected one; save it as an .xlsx workbook without "
                    "a password.";
    QTest::newRow("a zip of no workbook") << "zip" << "its package holds no workbook (no part xl/workbook.xml).";
    QTest::newRow("a sheet cut short") << "cut" << "its sheet \"Result\" ends before its XML does.";
    // The reason stops at the open bracket because the detail after it is left unchecked; refusals
    // compares only the beginning of the message.
    QTest::newRow("a damaged sheet") << "damaged" << "its sheet \"Result\" is damaged (";
    QTest::newRow("16 million cells on the sheet")
        << "cells 1 16000000" << "its sheet \"Result\" is larger than the 32 MB this program reads.";
    // 210000 cells pass the limit of 200000 while staying under 32 MB, so this row reaches the
    // count of cells, where the 16 million above are stopped by size first.
    QTest::newRow("more cells than read")
        << "cells 1 210000" << "its sheet \"Result\" holds more than the 200000 cells this program reads.";
    QTest::newRow("a huge list of texts")
        << "shared 6000000" << "its list of shared texts is larger than the 32 MB this program reads.";
    QTest::newRow("a list larger than its entry says")
        << "understated" << "its zip package is damaged (xl/sharedStrings.xml unpacks beyond the size the package "
                            "states).";
    QTest::newRow("16 million cells on the other sheet") << "cells 2 16000000" << "";
}

void tst_xlsx_reader::refusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    QString why;
    if (kind == QLatin1String("text") || kind == QLatin1String("empty") || kind == QLatin1String("xls")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // For "empty" nothing is written, and opening the file has already created it with no
        // bytes. The file closes at the end of this block, so its contents are on disk before the
        // reader opens it.
        if (kind == QLatin1String("text"))
            f.write("Doc No,IRN\r\n00012,abc\r\n");
        else if (kind == QLatin1String("xls"))
            f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    } else if (kind == QLatin1String("zip")) {
        QVERIFY(writeZip(path, {{QStringLiteral("readme.txt"), "not a workbook"}}));
    } else if (kind == QLatin1String("cut")) {
        // The XML stops with row, sheetData and worksheet still open: what is there is correct but
        // unfinished, which has to be told apart from damage.
        QVERIFY(writeOneSheet(path, "<worksheet><sheetData><row><c><v>1</v></c>"));
    } else if (kind == QLatin1String("damaged")) {
        // Here the row is closed while its cell is still open, an XML error in the middle of the
        // text rather than an early end.
        QVERIFY(writeOneSheet(path, "<worksheet><sheetData><row><c><v>1</v></row></sheetData></worksheet>"));
    } else {
        // The path goes in after the first word: "cells 1 16000000" becomes the arguments cells,
        // path, 1, 16000000.
        QVERIFY2(qotest::pythonWorkbook(kind.split(QLatin1Char(' ')).mid(0, 1) + QStringList{path} +
                                            kind.split(QLatin1Char(' ')).mid(1),
                                        &why),
                 qPrintable(why));
    }
    xlsx::SheetValues s;
    // Kept in a variable because either outcome can be the right one; the reason decides which.
    const bool read = xlsx::ReadFirstSheet(path, &s, &why);
    if (reason.isEmpty()) {
        // Read without unpacking the other sheet: its headings are there.
        QVERIFY2(read, qPrintable(why));
        QCOMPARE(s.at(0, 1).text, QStringLiteral("IRN"));
        QCOMPARE(s.rows, 1);
        return;
    }
    QVERIFY(!read);
    QVERIFY2(why.startsWith(QStringLiteral("The workbook could not be read: ") + reason), qPrintable(why));
    // A refused workbook leaves no cells, not even those met before the trouble: the sheet cut
    // short had one complete cell.
    QVERIFY(s.cells.empty());
}

QTEST_MAIN(tst_xlsx_reader)
#include "tst_xlsx_reader.moc"
