/*
 * Tests how grid contents become draft text for a character printer and how that text is handed to
 * a print command. A GridSnapshot, built by hand or read from a live Grid, goes with a
 * GridReportRequest into DraftReport, which yields one flat list: the pitch line, then text lines,
 * with form feeds as lines of their own. draftLinesToPrint picks pages from such a list, and
 * printDraft writes it to a file and starts the command on it. Expected widths and page lengths
 * rest on the shared sample grid and request, so changing either helper shifts many expected
 * values; the tests keep no state between them.
 */
#include "platform/grid/Grid.h"
#include "platform/print/PrinterCodes.h"
#include "report_output/draft/DraftOutput.h"
#include "report_output/draft/DraftReport.h"

#include <QFile>
#include <algorithm>
#include <QTemporaryDir>
#include <QTest>

using namespace report_output;

namespace {

// The expected control codes are spelled out here as characters, so these comparisons do not lean
// on PrinterCodes for their answers.
const QString ESC = QString(QChar(27));
const QString FF = QString(QChar(12));

// Three columns of 1000, 2000 and 1500 twips: 10, 20 and 15 characters.
GridSnapshot fixture(int dataRows = 2)
{
    GridSnapshot s;
    s.addColumn(1000, 1);
    s.addColumn(2000, 1);
    // Alignment 7 prints flush right, as the Qty column shows in the expected lines; the two
    // columns with 1 print flush left.
    s.addColumn(1500, 7);
    // Row 0 holds the captions, so data row i sits at snapshot row i and prints i as its number.
    // Tests can therefore use one number for styleAt, for the printed text and for the page
    // counts.
    s.addRow({QStringLiteral("No"), QStringLiteral("Material"), QStringLiteral("Qty")});
    for (int i = 1; i <= dataRows; ++i)
        s.addRow({QString::number(i), QStringLiteral("Item %1").arg(i), QString::number(i * 10)});
    return s;
}

// The request the report tests start from. Its heading, with the company address off, gives the
// eight lines on page 1 that the page counts below build on; one heading line more or less would
// move every page turn.
GridReportRequest options()
{
    GridReportRequest o;
    o.sizeText = QStringLiteral("15");
    o.show.companyAddress = false;
    o.heading.companyName = QStringLiteral("ABC STONE");
    o.heading.finYear = QStringLiteral("2026-2027");
    o.heading.title = QStringLiteral("Sales Register");
    o.heading.parameter = QStringLiteral("April");
    return o;
}

// The text must be built before lines() is read. The list is returned by value, so it outlives the
// report, which ends with this function.
QStringList build(const GridSnapshot& s, const GridReportRequest& o)
{
    DraftReport r(s, o);
    r.BuildDraftText();
    return r.lines();
}

// The lines of each page up to its form feed, the pitch line left out; no
// page after the last form feed.
QList<QStringList> pagesOf(const QStringList& lines)
{
    // Starts with one empty page so that last() is valid before the first form feed has been met.
    QList<QStringList> page{{}};
    // The first entry is skipped whatever it holds: an unknown pitch still leaves an empty line in
    // that place, so no text line is lost.
    for (const QString& l : lines.mid(1)) {
        if (l == FF)
            page << QStringList();
        else
            page.last() << l;
    }
    // The closing form feed opens one page too many, which is dropped here. Text after the last
    // form feed stays as a page, so a caller comparing the page count notices it.
    if (page.last().isEmpty())
        page.removeLast();
    return page;
}

// A file that cannot be opened reads as empty, which lets QTRY_COMPARE poll for a file the command
// has not created yet.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A print command that records its arguments and appends the file it is
// handed to out.txt.
QString fakeCommand(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("fakeprint.sh"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The loop leaves the last argument in the variable, so the file to print must come last on
    // the command line. Output goes beside the script, found through its own path, and is appended
    // so that repeated runs add up.
    f.write("#!/bin/sh\n"
            "for a; do last=\"$a\"; done\n"
            "cat \"$last\" >> \"$(dirname \"$0\")/out.txt\"\n"
            "echo \"$*\" >> \"$(dirname \"$0\")/args.txt\"\n");
    // Closing flushes the script to disk before it can be started.
    f.close();
    // A newly written file is not executable, and the script is started directly as a program, so
    // the owner needs the execute right.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// QtTest runs each private slot as a test, so a helper added among them would run as one too. A
// slot whose name ends in _data is no test itself: it fills the table, and the slot of the same
// name then runs once for each row.
class TestDraft : public QObject {
    Q_OBJECT

private slots:
    void pitchLine_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("first");
        QTest::newRow("10") << "10" << ESC + "P";
        QTest::newRow("12") << "12" << ESC + "M";
        QTest::newRow("15") << "15" << ESC + "g";
        // The narrowest pitch is a single control character, not an escape sequence like the other
        // three.
        QTest::newRow("17") << "17" << QString(QChar(15));
        // An empty or unknown size gives an empty first line, not a missing one. QString compares
        // null and empty as equal, so either passes.
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("other") << "11" << QString();
    }
    void pitchLine()
    {
        QFETCH(QString, box);
        QFETCH(QString, first);
        GridReportRequest o = options();
        o.sizeText = box;
        QCOMPARE(build(fixture(), o).first(), first);
    }

    void fixtureFileAndPrintCommand()
    {
        QTemporaryDir dir;
        GridSnapshot s = fixture();
        s.styleAt(1, 0).bold = true; // bold in column 0 prints plain
        // The cell is padded to its 20 characters before the bold codes go round it: Item 1 and 14
        // spaces stand between them, and the separators stay in line on paper.
        s.styleAt(1, 1).bold = true;
        GridReportRequest o = options();
        o.separateColumns = true;
        const QStringList lines = build(s, o);

        DraftPrintCommand cmd;
        cmd.program = fakeCommand(dir);
        cmd.arguments = {QStringLiteral("-d"), QStringLiteral("dotmatrix")};
        cmd.file = dir.filePath(QStringLiteral("Scan.Dat"));
        QString error;
        QVERIFY2(printDraft(lines, {}, QStringLiteral("1"), cmd, &error), qPrintable(error));

        // The literals are split after the escape character because a hex escape takes in every
        // hex digit that follows: E and F would become part of the number. The g in the first line
        // is no hex digit and needs no split. Each entry ends in CR LF, the form feed too.
        const QByteArray expected = QByteArray("\x1bg\r\n")
            + "\r\n"
            + "                   ABC STONE\r\n"
            + " Year : 2026-2027         \r\n"
            + "\x1b" "E Sales Register\x1b" "F\r\n"
            + "\x1b" "E April\x1b" "F                            Page No 1\r\n"
            + QByteArray(47, '=') + "\r\n"
            + "No        |Material            |            Qty\r\n"
            + QByteArray(47, '-') + "\r\n"
            + "1         |\x1b" "EItem 1              \x1b" "F|             10\r\n"
            + "2         |Item 2              |             20\r\n"
            + QByteArray(47, '-') + "\r\n"
            + "\x0c\r\n";
        // The file is compared at once, as printDraft has written it by the time it returns. What
        // the command itself leaves behind is polled for, since it may still be running.
        QCOMPARE(readAll(cmd.file), expected);
        QTRY_COMPARE(readAll(dir.filePath(QStringLiteral("out.txt"))), expected);
        // The command writes its arguments after the file: wait for them too.
        QTRY_COMPARE(readAll(dir.filePath(QStringLiteral("args.txt"))), ("-d dotmatrix " + cmd.file + "\n").toUtf8());
    }

    void ruleWidthAndLineRows()
    {
        GridSnapshot s = fixture(3);
        // The text Line in the data of column 0 asks for a rule above and under that row; the row
        // itself still prints.
        s.styleAt(2, 0).data = QStringLiteral("Line");
        GridReportRequest o = options();
        const QStringList lines = build(s, o);
        // The rule is 47 characters: 10 + 20 + 15 for the columns and 2 more.
        const QString rule(47, QLatin1Char('-'));
        // indexOf with a regular expression wants the whole line to match, hence the closing .* in
        // the pattern. The space after the digit keeps a row such as 20 from being taken for row
        // 2.
        const int at = int(lines.indexOf(QRegularExpression(QStringLiteral("^2 .*"))));
        QVERIFY(at > 0);
        QCOMPARE(lines.at(at - 1), rule);
        QCOMPARE(lines.at(at + 1), rule);
        QVERIFY(lines.at(at + 2).startsWith(QLatin1String("3 ")));

        // With a rule under each row, the marked row gets its own rule as well, so two follow row
        // 2 and row 3 moves one line down.
        o.separateRows = true;
        const QStringList sep = build(s, o);
        const int at2 = int(sep.indexOf(QRegularExpression(QStringLiteral("^2 .*"))));
        QCOMPARE(sep.at(at2 + 1), rule);
        QCOMPARE(sep.at(at2 + 2), rule);
        QVERIFY(sep.at(at2 + 3).startsWith(QLatin1String("3 ")));
        for (const QString& l : sep)
            if (l.startsWith(QLatin1Char('=')) || l.startsWith(QLatin1Char('-')))
                QCOMPARE(l.size(), 47);
    }

    void pageFullStartsSecondPage_data()
    {
        QTest::addColumn<bool>("companyAgain");
        QTest::newRow("no company on page 2") << false;
        QTest::newRow("company on page 2") << true;
    }
    void pageFullStartsSecondPage()
    {
        QFETCH(bool, companyAgain);
        GridReportRequest o = options();
        o.show.companyOnFollowingPages = companyAgain;
        const QStringList lines = build(fixture(70), o);
        // Heading of page 1: empty, company, year, title, parameter, "=", captions, "-": 8 lines.
        // Rows 1 to 56 bring the count to 64; the form feed follows row 56.
        const int row56 = int(lines.indexOf(QRegularExpression(QStringLiteral("^56 .*"))));
        // The form feed comes straight after the last row, with no closing rule. The new page
        // starts with its empty line, and the line after that is the company or, without it, the
        // year.
        QCOMPARE(lines.at(row56 + 1), FF);
        QCOMPARE(lines.at(row56 + 2), QString());
        QCOMPARE(lines.at(row56 + 3).contains(QLatin1String("ABC STONE")), companyAgain);
        QVERIFY(lines.contains(ESC + "E April" + ESC + "F" + QString(25, QLatin1Char(' ')) + "Page No 2"));
        // 70 rows make two pages, 56 and 14, and the last page is closed by a form feed as well.
        QCOMPARE(lines.count(FF), 2);
        QCOMPARE(lines.last(), FF);
    }

    // A page turns only when a row follows: each page up to its form feed
    // holds a row, the last one the last row (and the total). The first
    // page holds 56 rows under its eight heading lines, a further page 57
    // under seven.
    void everyPageHoldsARow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("ejects");
        QTest::addColumn<bool>("total");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("companyPages");
        // The last column lists the pages that carry the company line. An ordinary page turn
        // leaves it out, so those rows expect page 1 alone.
        const QList<int> none, first{1};
        QTest::newRow("no row") << 0 << none << false << 1 << first;
        QTest::newRow("one row") << 1 << none << false << 1 << first;
        QTest::newRow("one full page") << 56 << none << false << 1 << first;
        QTest::newRow("a full page and a row") << 57 << none << false << 2 << first;
        QTest::newRow("two full pages") << 113 << none << false << 2 << first;
        QTest::newRow("two full pages and a row") << 114 << none << false << 3 << first;
        // A total row with its rules above and under it takes three lines.
        QTest::newRow("a total filling the page") << 54 << none << true << 1 << first;
        // The second page holds the total and no numbered row, which is why the check further down
        // accepts a total in place of a row.
        QTest::newRow("a total after a full page") << 56 << none << true << 2 << first;
        // The number is the snapshot row marked Eject. That row is not printed, and with no row
        // after it no new page may start.
        QTest::newRow("an eject as the last row") << 5 << QList<int>{5} << false << 1 << first;
        QTest::newRow("an eject after a full page") << 57 << QList<int>{57} << false << 1 << first;
        // A page started by an eject carries the company line again, unlike one started because
        // the page was full: pages 1 and 2 are both expected.
        QTest::newRow("an eject after a full page, a row after it")
            << 58 << QList<int>{57} << false << 2 << QList<int>{1, 2};
        QTest::newRow("an eject as the first row") << 3 << QList<int>{1} << false << 1 << first;
        // Two marks in a row turn the page once: rows 1 and 2 stand on page 1, rows 5 and 6 on
        // page 2.
        QTest::newRow("two ejects together") << 6 << QList<int>{3, 4} << false << 2 << QList<int>{1, 2};
    }
    void everyPageHoldsARow()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, ejects);
        QFETCH(bool, total);
        QFETCH(int, pages);
        QFETCH(QList<int>, companyPages);
        GridSnapshot s = fixture(rows);
        for (int r : ejects)
            s.styleAt(r, 0).data = QStringLiteral("Eject");
        // The sum of 10, 20 and so on up to rows * 10. For 54 rows that is 54 * 55 * 5 = 14850.
        const QString sum = QString::number(rows * (rows + 1) * 5);
        if (total) {
            s.addRow({QString(), QStringLiteral("Total"), sum});
            // The total was added after the captions and all data rows, so its index is rows + 1.
            s.styleAt(rows + 1, 0).data = QStringLiteral("Line");
        }
        const QStringList lines = build(s, options());
        QCOMPARE(lines.count(FF), pages);
        QCOMPARE(lines.last(), FF);
        const QList<QStringList> page = pagesOf(lines);
        QCOMPARE(page.size(), pages);
        // The pattern matches a plain data row only; headings, captions, rules and the total do
        // not fit it. The three captures must agree on the row number, so a shifted or mixed row
        // fails.
        const QRegularExpression row(QStringLiteral("^(\\d+) +Item (\\d+) +(\\d+)$"));
        // The number of the row expected next, carried over from page to page. It shows that no
        // row is lost, repeated or out of order at a page turn.
        int next = 1;
        QList<int> company;
        for (int p = 0; p < pages; ++p) {
            int onPage = 0;
            for (const QString& l : page[p]) {
                const QRegularExpressionMatch m = row.match(l);
                if (m.hasMatch()) {
                    // Marked rows never appear in the text, so their numbers are passed over,
                    // several in one go when they stand together.
                    while (ejects.contains(next))
                        ++next;
                    QCOMPARE(m.captured(1).toInt(), next);
                    QCOMPARE(m.captured(2).toInt(), next);
                    QCOMPARE(m.captured(3).toInt(), next * 10);
                    ++next;
                    ++onPage;
                }
                if (l.trimmed() == QLatin1String("ABC STONE"))
                    company << p + 1;
            }
            const bool totalHere = total && page[p].join(QLatin1Char('\n')).contains(QLatin1String("Total"));
            QVERIFY2(onPage > 0 || totalHere || rows == 0,
                     qPrintable(QStringLiteral("page %1 holds the headings alone").arg(p + 1)));
            QVERIFY(page[p].join(QLatin1Char('\n')).contains(QStringLiteral("Page No %1").arg(p + 1)));
        }
        // A mark on the last row has no printed row after it to pass over it in the loop, so it is
        // skipped here. With 5 rows and a mark on row 5, next goes from 5 to 6.
        while (ejects.contains(next))
            ++next;
        QCOMPARE(next, rows + 1);
        QCOMPARE(company, companyPages);
        if (total) {
            // value(0) gives an empty string when no line holds the total, so the check fails with
            // a message instead of reading past the end of the list.
            const QString totalLine = page.last().filter(QStringLiteral("Total")).value(0);
            QVERIFY2(totalLine.trimmed().endsWith(sum), qPrintable(totalLine));
        }
    }

    void ejectRow()
    {
        GridSnapshot s = fixture(3);
        s.styleAt(2, 0).data = QStringLiteral("Eject");
        const QStringList lines = build(s, options());
        const int row1 = int(lines.indexOf(QRegularExpression(QStringLiteral("^1 .*"))));
        // An eject closes the page with an empty line and a rule before the form feed. The new
        // heading then runs empty, company, year, title and parameter, which puts the page number
        // 8 lines below row 1.
        QCOMPARE(lines.at(row1 + 1), QString());
        QCOMPARE(lines.at(row1 + 2), QString(47, QLatin1Char('-')));
        QCOMPARE(lines.at(row1 + 3), FF);
        QCOMPARE(lines.at(row1 + 4), QString());
        QVERIFY(lines.at(row1 + 5).contains(QLatin1String("ABC STONE")));
        QVERIFY(lines.at(row1 + 8).endsWith(QLatin1String("Page No 2")));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QLatin1String("Item 2")));
    }

    void twoLineCaption()
    {
        GridSnapshot s = fixture();
        // The line break inside the caption splits it over two lines. Columns with a one-line
        // caption are blank on the second, which is still padded to the full 47 characters.
        s.setText(0, 1, QStringLiteral("Gross\r\nWeight"));
        const QStringList lines = build(s, options());
        const int cap = int(lines.indexOf(QRegularExpression(QStringLiteral("^No .*"))));
        QCOMPARE(lines.at(cap), QStringLiteral("No         Gross                            Qty"));
        QCOMPARE(lines.at(cap + 1), QStringLiteral("           Weight                              "));
        QCOMPARE(lines.at(cap + 2), QString(47, QLatin1Char('-')));
    }

    void hiddenColumnsAndRows()
    {
        GridSnapshot s = fixture(3);
        s.columns[1].hidden = true;
        s.rows[2].hidden = true;
        GridReportRequest o = options();
        o.separateColumns = true;
        const QStringList lines = build(s, o);
        QVERIFY(lines.contains(QStringLiteral("1         |             10")));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QLatin1String("Item")));
        // The 2 added to the column widths stays the same with one column fewer: the row itself is
        // 10 + 1 + 15 = 26 characters, the rule 27.
        QVERIFY(lines.contains(QString(27, QLatin1Char('-')))); // 25 characters + 2
        QVERIFY(!lines.contains(QStringLiteral("2         |             20")));
    }

    // A range takes the pages as the buffer holds them (each up to its form
    // feed, whatever its length), after the pitch line.
    void pageRange_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        const QString ff = PrinterCodes::formFeed();
        // The three pages have 2, 1 and 3 text lines, so a cut made by a fixed page length would
        // give wrong lines.
        QTest::newRow("all pages") << true << "" << "" << QStringList{"P", "a1", "a2", ff, "b1", ff, "c1", "c2", "c3", ff};
        QTest::newRow("pages 2 to 3") << false << "2" << "3" << QStringList{"P", "b1", ff, "c1", "c2", "c3", ff};
        QTest::newRow("page 1") << false << "1" << "1" << QStringList{"P", "a1", "a2", ff};
        // An end past the last page stops at the last page.
        QTest::newRow("beyond the end") << false << "3" << "9" << QStringList{"P", "c1", "c2", "c3", ff};
        // A start of 0, or one that is no number, begins at the first page.
        QTest::newRow("from 0") << false << "0" << "1" << QStringList{"P", "a1", "a2", ff};
        QTest::newRow("no number") << false << "x" << "1" << QStringList{"P", "a1", "a2", ff};
        // A reversed range selects no page, yet the pitch line is still there.
        QTest::newRow("from above to") << false << "3" << "2" << QStringList{"P"};
    }
    void pageRange()
    {
        QFETCH(bool, all);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        const QString ff = PrinterCodes::formFeed();
        const QStringList buffer{"P", "a1", "a2", ff, "b1", ff, "c1", "c2", "c3", ff};
        QCOMPARE(draftLinesToPrint(buffer, {all, from, to}), expected);
    }

    // A built report's pages are cut where its form feeds are, so pages 2 to
    // 3 of a four-page buffer print exactly those two headed pages.
    void pageRangeOfBuiltReport()
    {
        Grid grid;
        grid.setCols(2);
        grid.setTextMatrix(0, 0, QStringLiteral("No"));
        grid.setTextMatrix(0, 1, QStringLiteral("Name"));
        grid.setColWidthTwips(0, 800);
        grid.setColWidthTwips(1, 2000);
        for (int i = 1; i <= 180; ++i)
            grid.addRow({QString::number(i), QStringLiteral("Row %1").arg(i)});
        GridReportRequest req;
        req.heading.title = QStringLiteral("Register");
        req.sizeText = QStringLiteral("10");
        DraftReport d(GridSnapshot::of(grid), req);
        d.BuildDraftText();
        // There must be a page 3 at all, or the range below would be cut short and prove nothing.
        QVERIFY(d.pageNo() >= 3);
        const QStringList out = draftLinesToPrint(d.lines(), {false, QStringLiteral("2"), QStringLiteral("3")});
        QCOMPARE(out.count(PrinterCodes::formFeed()), 2);
        QCOMPARE(out.first(), PrinterCodes::pitch(QStringLiteral("10")));
        const auto pageLine = [](int n) { return QStringLiteral("Page No %1").arg(n); };
        auto holds = [&](int n) {
            return std::any_of(out.cbegin(), out.cend(), [&](const QString& l) { return l.contains(pageLine(n)); });
        };
        QVERIFY(!holds(1));
        QVERIFY(holds(2));
        QVERIFY(holds(3));
        QVERIFY(!holds(4));
    }

    void copiesStartTheCommandEachTime()
    {
        QTemporaryDir dir;
        DraftPrintCommand cmd;
        cmd.program = fakeCommand(dir);
        cmd.file = dir.filePath(QStringLiteral("Scan.Dat"));
        // The error pointer may be left out, as here. out.txt is appended to, so two copies of a
        // one-line text leave that line twice.
        QVERIFY(printDraft({QStringLiteral("A")}, {}, QStringLiteral("2"), cmd));
        QTRY_COMPARE(readAll(dir.filePath(QStringLiteral("out.txt"))), QByteArray("A\r\nA\r\n"));

        // A program that does not exist must make the call return false and fill in the error
        // text.
        cmd.program = dir.filePath(QStringLiteral("missing-command"));
        QString error;
        QVERIFY(!printDraft({QStringLiteral("A")}, {}, QStringLiteral("1"), cmd, &error));
        QVERIFY(!error.isEmpty());
    }

    void continuousPrinting_data()
    {
        QTest::addColumn<bool>("newPage");
        QTest::newRow("each party on a new page") << true;
        QTest::newRow("parties run on") << false;
    }
    void continuousPrinting()
    {
        QFETCH(bool, newPage);
        GridReportRequest o = options();
        o.continuous = true;
        o.eachEntryOnNewPage = newPage;
        o.flags.ledgerTitles = true; // a party ledger
        o.heading.title = QStringLiteral("Ledger");
        o.entries = {QStringLiteral("Ravi"), QStringLiteral("Mohan")};
        QList<int> selected;
        // Called with the index of an entry, it returns the grid to print for that entry. The
        // calls are recorded to show that each entry is asked for once and in order.
        o.selectEntry = [&selected](int i) {
            selected << i;
            GridSnapshot s = fixture(1);
            s.setText(1, 1, i == 0 ? QStringLiteral("Ravi row") : QStringLiteral("Mohan row"));
            s.styleAt(1, 1).bold = true; // no bold codes in continuous text
            return s;
        };
        const QStringList lines = build(fixture(), o);
        QCOMPARE(selected, QList<int>({0, 1}));
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY(all.contains(QLatin1String("Ledger of RaviLedger")));
        QVERIFY(all.contains(QLatin1String("Ledger of MohanLedger of RaviLedger")));
        QVERIFY(lines.contains(QStringLiteral("1          Ravi row                          10")));
        QVERIFY(lines.contains(QStringLiteral("1          Mohan row                         10")));
        // The company line heads the first party only, and only when it starts a page.
        QCOMPARE(lines.count(QStringLiteral("                   ABC STONE")), newPage ? 1 : 0);
        // Parties that run on leave no form feed at all, not even at the end; with a new page for
        // each, both pages are closed by one.
        QCOMPARE(lines.count(FF), newPage ? 2 : 0);
    }

    // Continuous printing turns a page only for an entry that follows with
    // rows: an entry without a row prints nothing, and a listing that fills
    // its page leaves no page of headings after it.
    void continuousPagesHoldRows_data()
    {
        QTest::addColumn<bool>("newPage");
        QTest::addColumn<QList<int>>("rows"); // of each entry
        QTest::addColumn<int>("pages");
        QTest::newRow("each on new page, the first fills its page, the others empty")
            << true << QList<int>{56, 0, 0} << 1;
        QTest::newRow("each on new page, an empty one between") << true << QList<int>{56, 0, 3} << 2;
        // Running on, 54 rows already fill the first page, against 56 when each entry starts its
        // own page.
        QTest::newRow("running on, the first fills its page, the others empty") << false << QList<int>{54, 0, 0} << 1;
        QTest::newRow("running on, the last on the next page") << false << QList<int>{54, 0, 3} << 2;
        QTest::newRow("running on over three pages") << false << QList<int>{100, 0, 3} << 3;
    }
    void continuousPagesHoldRows()
    {
        QFETCH(bool, newPage);
        QFETCH(QList<int>, rows);
        QFETCH(int, pages);
        GridReportRequest o = options();
        o.continuous = true;
        o.eachEntryOnNewPage = newPage;
        o.entries = {QStringLiteral("Ravi"), QStringLiteral("Anil"), QStringLiteral("Mohan")};
        // An entry with 0 rows still returns a grid with its captions, so emptiness has to be
        // judged by data rows. The list is held by reference and outlives the build.
        o.selectEntry = [&rows](int i) { return fixture(rows[i]); };
        const QStringList lines = build(fixture(), o);
        const QList<QStringList> page = pagesOf(lines);
        // Pages are counted with pagesOf and not by form feeds, because text that runs on may end
        // without one and its last page must count too.
        QCOMPARE(page.size(), pages);
        const QRegularExpression row(QStringLiteral("^\\d+ +Item \\d+ +\\d+$"));
        int printed = 0;
        for (int p = 0; p < pages; ++p) {
            const int on = int(page[p].filter(row).size());
            QVERIFY2(on > 0, qPrintable(QStringLiteral("page %1 holds no row").arg(p + 1)));
            printed += on;
        }
        // The rows found on all pages must add up to those handed in, for example 56 + 0 + 3 = 59,
        // so a row dropped at a page turn shows.
        QCOMPARE(printed, rows[0] + rows[1] + rows[2]);
    }

    // Draft text takes the designed widths too, widened to a text that
    // needs more; a line wider than the paper at the pitch chosen is written
    // at the first pitch it fits, at 17 with narrower columns when none does.
    void columnsFitThePaper()
    {
        GridSnapshot s = fixture(1);
        for (GridSnapshot::Column& c : s.columns) {
            // The designed widths keep the 10, 20 and 15 characters while the screen widths
            // triple. Had the report used the latter, the line would come to 135 characters
            // instead of 50.
            c.designWidth = c.width;
            c.width *= 3; // the screen's widths
        }
        s.setText(1, 1, QStringLiteral("A material name of 25 ch")); // 24 characters in a column of 20
        GridReportRequest o = options();
        o.sizeText = QStringLiteral("10");
        {
            DraftReport r(s, o);
            // Width and pitch can be read before the text is built. The middle column grows from
            // 20 to 25, one more than its 24-character text, and the 2 extra characters of a line
            // are not part of lineChars.
            QCOMPARE(r.lineChars(), 10 + 25 + 15);
            QCOMPARE(r.pitchUsed(), QStringLiteral("10"));
        }
        o.draftPaperWidth = 80; // 8 inches: 80 characters at 10
        {
            DraftReport r(s, o);
            QCOMPARE(r.pitchUsed(), QStringLiteral("10"));
        }
        for (GridSnapshot::Column& c : s.columns)
            c.designWidth *= 3; // 30 + 60 + 45 characters and two spaces
        {
            DraftReport r(s, o);
            QCOMPARE(r.pitchUsed(), QStringLiteral("17")); // 136 characters: none below 17 fits 137
            r.BuildDraftText();
            QCOMPARE(r.lines().first(), PrinterCodes::pitch(QStringLiteral("17")));
            QVERIFY(r.lineChars() + 2 <= 8 * 17);
            // The 10 characters allowed on top leave room for bold codes, which lengthen the
            // string but take no width on paper.
            for (const QString& l : r.lines())
                QVERIFY2(l.size() <= 8 * 17 + 10, qPrintable(l)); // printer codes aside
        }
        o.draftPaperWidth = 132; // 13.5 inches
        {
            DraftReport r(s, o);
            // At pitch 10 the wider paper holds 135 characters, 2 too few, so 12 is the first that
            // fits.
            QCOMPARE(r.pitchUsed(), QStringLiteral("12")); // 137 characters fit 162
        }
    }

    void readsTheGrid()
    {
        Grid g;
        g.setCols(3);
        g.setRows(4);
        g.setFixedRows(1);
        g.setTextMatrix(0, 1, QStringLiteral("Material"));
        g.setTextMatrix(2, 1, QStringLiteral("Sand"));
        g.gridModel()->setCellData(2, 0, QStringLiteral("Line"));
        g.gridModel()->setBold(2, 1, true);
        g.gridModel()->setAlignment(2, Qt::AlignRight);
        g.setColHidden(0, true);
        // setRowHidden counts from the first row below the fixed ones, while the snapshot counts
        // from the top: with one fixed row, view row 2 is snapshot row 3.
        g.setRowHidden(3 - g.fixedRows(), true); // view numbering
        const GridSnapshot s = GridSnapshot::of(g);
        // Hidden columns and rows stay in the snapshot with a flag, so its indexes are those of
        // the grid; leaving them out is left to the report.
        QCOMPARE(s.columns.size(), 3);
        QVERIFY(s.columns.at(0).hidden);
        // Qt::AlignRight in the grid arrives as 7, the number the sample grid uses for its Qty
        // column.
        QCOMPARE(s.columns.at(2).align, 7);
        QCOMPARE(s.rows.size(), 4);
        QCOMPARE(s.text(2, 1), QStringLiteral("Sand"));
        QCOMPARE(s.data(2, 0), QStringLiteral("Line"));
        QVERIFY(s.style(2, 1).bold);
        QVERIFY(s.rows.at(3).hidden);
    }
};

// Supplies main() and runs the class. As the class with Q_OBJECT is defined in a source file, the
// moc output has to be included after it.
QTEST_MAIN(TestDraft)
#include "tst_draft.moc"
