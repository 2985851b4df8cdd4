// The sheet canvas: ruled ranges combined per cell (a box, the lines between
// rows, the lines between columns, overlapping), merged cells with their font,
// row heights and column widths, all read back from the file written. A
// workbook reaches its name whole or not at all: a failure leaves the file
// that was there untouched and no part file behind. An existing file is
// replaced only when the user says so; master names become safe file names.
// A text longer than a cell holds is cut to it, with a note.
#include "XlsxRead.h"
#include "platform/Ui.h"
#include "platform/xlsx/SheetCanvas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>

class tst_sheet_canvas : public QObject {
    Q_OBJECT

private slots:
    void addresses();
    void rulesCombinePerCell();
    void mergesFontsAndSizes();
    void failureLeavesTheOldFile();
    void overlongTextIsCut();
    void replacesOnlyWhenAsked();
    void safeNames_data();
    void safeNames();
};

void tst_sheet_canvas::addresses()
{
    const xlsx::CellRange r = xlsx::CellRange::parse(QStringLiteral("I9:A5"));
    QCOMPARE(r.top, 5);
    QCOMPARE(r.left, 1);
    QCOMPARE(r.bottom, 9);
    QCOMPARE(r.right, 9);
    QVERIFY(!xlsx::CellRange::parse(QStringLiteral("5A")).valid());
    QCOMPARE(xlsx::columnName(11), QStringLiteral("K"));
    QCOMPARE(xlsx::columnName(28), QStringLiteral("AB"));
}

void tst_sheet_canvas::rulesCombinePerCell()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rules.xlsx"));
    xlsx::CanvasBook book;
    xlsx::SheetCanvas& s = book.add(QStringLiteral("Rules"));
    s.text(2, 2, QStringLiteral("x"));
    s.box(xlsx::CellRange::parse(QStringLiteral("A1:C3")));
    s.horizontals(xlsx::CellRange::parse(QStringLiteral("A1:C2")));
    s.verticals(xlsx::CellRange::parse(QStringLiteral("A1:C3")));
    s.horizontals(xlsx::CellRange::parse(QStringLiteral("B3:C4"))); // reaches out of the box
    QString why;
    QVERIFY2(book.save(path, &why), qPrintable(why));

    const qotest::Workbook read = qotest::readWorkbook(path);
    QVERIFY(read.ok);
    const qotest::SheetXml& sheet = *read.sheet(QStringLiteral("Rules"));
    QCOMPARE(sheet.value(QStringLiteral("B2")), QStringLiteral("x"));
    // cell: left right top bottom
    const std::map<QString, QString> golden = {
        {"A1", "LRTB"}, {"B1", "LRTB"}, {"C1", "LRTB"},
        {"A2", "LRT-"}, {"B2", "LRT-"}, {"C2", "LRT-"},
        {"A3", "LR-B"}, {"B3", "LR-B"}, {"C3", "LR-B"},
        {"B4", "--T-"}, {"C4", "--T-"}, {"A4", "----"}, {"D1", "----"},
    };
    for (const auto& [ref, lines] : golden) {
        const qotest::Borders& b = sheet.at(ref).style.border;
        const QString got = QString(b.left.isEmpty() ? '-' : 'L') + (b.right.isEmpty() ? '-' : 'R')
                            + (b.top.isEmpty() ? '-' : 'T') + (b.bottom.isEmpty() ? '-' : 'B');
        QVERIFY2(got == lines, qPrintable(ref + ": " + got));
        if (b.any())
            QVERIFY(b.left.isEmpty() || b.left == QLatin1String("thin"));
    }
}

void tst_sheet_canvas::mergesFontsAndSizes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("merge.xlsx"));
    xlsx::CanvasBook book;
    book.add(QStringLiteral("First")).text(1, 1, QStringLiteral("one"));
    xlsx::SheetCanvas& s = book.add(QStringLiteral("Second"));
    s.merge(xlsx::CellRange::parse(QStringLiteral("A1:I1")), QStringLiteral("FORM - H"),
            {QStringLiteral("Arial"), 13, true, false, {}, Qt::AlignHCenter, {}});
    s.number(3, 2, 12.5, {.numFormat = QStringLiteral("0.000")});
    s.date(3, 1, QDate(2024, 4, 30));
    s.rowHeight(1, 24);
    s.columnWidth(2, 12);
    s.box(xlsx::CellRange::parse(QStringLiteral("A1:I1")));
    s.activate();
    QString why;
    QVERIFY2(book.save(path, &why), qPrintable(why));

    const qotest::Workbook read = qotest::readWorkbook(path);
    QCOMPARE(read.sheetNames(), (QStringList{"First", "Second"}));
    const qotest::SheetXml& sheet = *read.sheet(QStringLiteral("Second"));
    QVERIFY(sheet.merged(QStringLiteral("A1:I1")));
    const qotest::Cell& head = sheet.at(QStringLiteral("A1"));
    QCOMPARE(head.value, QStringLiteral("FORM - H"));
    QVERIFY(head.style.bold);
    QCOMPARE(head.style.size, 13.0);
    QCOMPARE(head.style.font, QStringLiteral("Arial"));
    QCOMPARE(head.style.align, QStringLiteral("center"));
    QVERIFY(head.style.border.left == QLatin1String("thin") && head.style.border.top == QLatin1String("thin"));
    // the far end of the merged cell carries the box's right side
    QCOMPARE(sheet.at(QStringLiteral("I1")).style.border.right, QStringLiteral("thin"));
    QCOMPARE(sheet.number(QStringLiteral("B3")), 12.5);
    QCOMPARE(sheet.at(QStringLiteral("B3")).style.numberFormat, QStringLiteral("0.000"));
    QCOMPARE(sheet.at(QStringLiteral("A3")).style.numberFormat, QStringLiteral("dd-mm-yyyy"));
    QCOMPARE(sheet.heights.at(1), 24.0);
    // the file keeps the width with the cell's padding added
    QVERIFY(sheet.widths.at(2) > 12 && sheet.widths.at(2) < 13);
}

void tst_sheet_canvas::failureLeavesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.xlsx"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the user's own workbook");
    }
    xlsx::CanvasBook book;
    // a cell below the last row a sheet has fails the write
    book.add(QStringLiteral("Big")).text(2000000, 1, QStringLiteral("x"));
    QString why;
    QVERIFY(!book.save(path, &why));
    QVERIFY2(why.contains(QLatin1String("kept.xlsx")), qPrintable(why));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("the user's own workbook"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.xlsx"});

    QVERIFY(!book.save(dir.filePath(QStringLiteral("no/such/folder.xlsx")), &why));
    QVERIFY(why.contains(QLatin1String("does not exist")));
}

// A text longer than a cell holds is cut to the 32767 characters it holds
// (a character of two halves kept whole), in a plain cell and in a merged
// one; the workbook is written and the notes say what was cut.
void tst_sheet_canvas::overlongTextIsCut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    xlsx::CanvasBook book;
    xlsx::SheetCanvas& s = book.add(QStringLiteral("Remarks"));
    s.text(2, 3, QString(40000, QLatin1Char('x')));
    // the cut would fall between the two halves of the last character
    const QString wide = QString(32766, QLatin1Char('y')) + QString::fromUcs4(U"\U0001D400") + QStringLiteral("zz");
    s.merge(xlsx::CellRange::parse(QStringLiteral("A5:D5")), wide);
    s.text(6, 1, QStringLiteral("after"));
    QString why, notes;
    QVERIFY2(book.save(path, &why, &notes), qPrintable(why));
    QCOMPARE(notes, QStringLiteral("2 text(s) were longer than the 32767 characters a cell holds and are cut to them; "
                                   "the first is in cell C2 of the sheet \"Remarks\" (40000 characters)."));
    const qotest::Workbook read = qotest::readWorkbook(path);
    const qotest::SheetXml& sheet = *read.sheet(QStringLiteral("Remarks"));
    QCOMPARE(sheet.value(QStringLiteral("C2")), QString(32767, QLatin1Char('x')));
    QCOMPARE(sheet.value(QStringLiteral("A5")), QString(32766, QLatin1Char('y')));
    QCOMPARE(sheet.value(QStringLiteral("A6")), QStringLiteral("after"));

    // Nothing cut: no notes.
    xlsx::CanvasBook plain;
    plain.add().text(1, 1, QString(32767, QLatin1Char('x')));
    QVERIFY(plain.save(dir.filePath(QStringLiteral("plain.xlsx")), &why, &notes));
    QVERIFY(notes.isEmpty());
}

void tst_sheet_canvas::replacesOnlyWhenAsked()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("there.xlsx"));
    QVERIFY(xlsx::mayReplace(path)); // nothing there: no question
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    Ui::ScriptedUi ui;
    ui.answer(Ui::Answer::No);
    QVERIFY(!xlsx::mayReplace(path));
    ui.answer(Ui::Answer::Yes);
    QVERIFY(xlsx::mayReplace(path));
    QCOMPARE(ui.shown().size(), size_t(2));
    QVERIFY(ui.shown()[0].text.contains(QLatin1String("there.xlsx")));
    QCOMPARE(ui.shown()[0].defaultButton, Ui::Answer::No);
}

void tst_sheet_canvas::safeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "Shiv Quarry" << "Shiv Quarry";
    QTest::newRow("up a folder") << "../../etc/passwd" << "---..-etc-passwd";
    QTest::newRow("hidden") << ".profile" << "-profile";
    QTest::newRow("drive and wildcards") << "C:\\Q*?\"<>|" << "C--Q------";
    QTest::newRow("empty") << "" << "-";
    QTest::newRow("dots") << ".." << "--";
    // An override would show "xlsx.exe" as "exe.xlsx"; the name is kept in
    // the order it was typed.
    QTest::newRow("direction controls") << QString::fromUtf8("Shiv \u202Eexe.\u202C Quarry\u2067\u200F.xlsx")
                                        << "Shiv exe. Quarry.xlsx";
    QTest::newRow("long name") << QString(300, QLatin1Char('Q')) + "-JFORM-May-24.xlsx"
                               << QString(195, QLatin1Char('Q')) + ".xlsx";
    QTest::newRow("long name in another script")
        << QString(150, QChar(0x0A97)) + QStringLiteral(".xlsx") // three bytes each
        << QString(65, QChar(0x0A97)) + QStringLiteral(".xlsx");
    QTest::newRow("long name of characters beyond the first plane")
        << QString::fromUcs4(std::u32string(120, U'\U0001D400').c_str()) + QStringLiteral(".csv") // four bytes each
        << QString::fromUcs4(std::u32string(49, U'\U0001D400').c_str()) + QStringLiteral(".csv");
}

void tst_sheet_canvas::safeNames()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(xlsx::safeFileName(name), safe);
}

QTEST_MAIN(tst_sheet_canvas)
#include "tst_sheet_canvas.moc"
