// Report pages of a grid laid out on the recording target (and once on the
// "PDF" printer): headings, captions, markers, page breaks and page ranges.
#include "PdfText.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/compose/GridCompose.h"
#include "report_output/print/PageSink.h"
#include "report_output/print/PrintPrimitives.h"
#include "report_output/print/PrintRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace report_output;

namespace {

// With the metrics fixed, page breaks do not depend on installed fonts. The limit of 4560 is the
// page height less 1440, and the row counts expected below follow from these two values.
constexpr double kLine = 200;       // fixed line height of the recording
constexpr double kPageHeight = 6000; // rows stop at 4560

// Four columns of 1000 twips; n data rows "r1".."rn" in column 1.
GridSnapshot fixture(int n)
{
    GridSnapshot s;
    for (int c = 0; c < 4; ++c)
        s.addColumn(1000, c == 3 ? 7 : 1);
    s.addRow({QStringLiteral("No"), QStringLiteral("Name"), QStringLiteral("Place"), QStringLiteral("Qty")});
    for (int r = 1; r <= n; ++r)
        s.addRow({QString::number(r), QStringLiteral("r%1").arg(r), QString(), QStringLiteral("%1.00").arg(r)});
    s.fontName = QStringLiteral("Tahoma");
    s.fontSize = 8;
    return s;
}

// The login's heading: company, address and year.
GridReportRequest request()
{
    GridReportRequest o;
    o.heading.companyName = QStringLiteral("Stone Co");
    o.heading.companyAdd1 = QStringLiteral("Main Rd");
    o.heading.companyAdd2 = QStringLiteral("Town");
    o.heading.finYear = QStringLiteral("2026-2027");
    return o;
}

// Pages as the preview hands them out: a target of its own for every page.
class PageListSink : public PageSink {
public:
    PageListSink(RecordingTarget& first, QList<RecordingTarget*> more) : m_page(&first), m_more(std::move(more)) {}
    DrawTarget* page() override { return m_page; }
    QSizeF pageSize() const override { return {12240, 6000}; }
    bool finish() override { return true; }
    void abort() override {}
    // Counts the requests for a next page, refused ones included, so a test can tell whether the
    // composer asked for a page it did not need.
    int asked = 0;

protected:
    bool openNextPage() override
    {
        // value() gives a null pointer past the end of the list. The request is then refused and
        // page() goes on returning the last target.
        RecordingTarget* next = m_more.value(asked++);
        if (!next)
            return false;
        m_page = next;
        return true;
    }

private:
    RecordingTarget* m_page;
    QList<RecordingTarget*> m_more;
};

// Matches the whole text, so "r1" does not find "r10". The pointers lead into the recording: the
// target must stay alive and take no further text while they are in use.
QList<const RecordingTarget::Text*> all(const RecordingTarget& t, const QString& text)
{
    QList<const RecordingTarget::Text*> out;
    for (const auto& x : t.texts())
        if (x.text == text)
            out << &x;
    return out;
}

// Pairs the sheet, counted from 0, with the number printed on it: "0:3" means the first sheet
// carries "Page No 3". That shows page ranges and restarted numbering in one comparison.
QStringList pageNumbers(const RecordingTarget& t)
{
    QStringList out;
    for (const auto& x : t.texts())
        if (x.text.startsWith(QLatin1String("Page No ")))
            out << QStringLiteral("%1:%2").arg(x.page).arg(x.text.mid(8));
    return out;
}

// Lays the report out on a recording with fixed metrics; the number of pages.
int compose(RecordingTarget& t, const GridSnapshot& s, const GridReportRequest& o)
{
    // Each character counts as 100 wide, which blankCellHasNoStyle relies on when it works out
    // where a text ends.
    t.setFixedMetrics(100, kLine);
    RecordingSink sink(t, QSizeF(12240, kPageHeight));
    GridComposer g(s, o);
    // The result counts the pages laid out, including those outside a requested range; t.page()
    // tells how many sheets were really used.
    return g.PrintReport(sink);
}

} // namespace

// Most tests build a snapshot with fixture(), change a few cells or flags, run compose() and then
// search the recorded texts and lines for positions and pages. The last three print for real: two
// write a PDF and one goes through the preview. The expected page counts rest on the fixed metrics
// and on the heading from request(), so a change to either shifts them.
class tst_compose : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void captionRowOnly();
    void pagesBreakAndRepeatHeadings();
    void rangeOnPrinter();
    void rangeOnPreview();
    void noContinueNoteWhenTheReportTurnsItOff();
    void ejectRowStartsFullHeading();
    void everyPageHoldsARow_data();
    void everyPageHoldsARow();
    void partialLineRule();
    void captionBlockHeight_data();
    void captionBlockHeight();
    void addressFirstWithoutCompanyName();
    void blankCellHasNoStyle();
    void continuousEntries_data();
    void continuousEntries();
    void readsTheGrid();
    void printsPdf();
    void lastPagesOnPdf();
    void previewsThroughThePrintRun();

private:
    QTemporaryDir m_home;
};

void tst_compose::initTestCase()
{
    // A failed check here makes QTest skip the remaining tests, so none of them runs without a
    // home folder.
    QVERIFY(m_home.isValid());
    AppEnv::setHome(m_home.path());
    // The print colour is shared by the whole program; setting it to black is what lets
    // captionRowOnly expect 0 for its rule.
    setPrintForeColor(0);
}

void tst_compose::captionRowOnly()
{
    const GridSnapshot s = fixture(0);
    GridReportRequest o = request();
    o.heading.title = QStringLiteral("Sales Register");
    RecordingTarget t;
    // A report without data rows still gives one page with headings and captions.
    QCOMPARE(compose(t, s, o), 1);
    QVERIFY(t.find(QStringLiteral("Stone Co")));
    QVERIFY(t.find(QStringLiteral("Year : 2026-2027")));
    QVERIFY(t.find(QStringLiteral("Name")));
    QVERIFY(!t.find(QStringLiteral("Continue to Page 2")));
    // The rule above the captions, below them, and the closing rule.
    QCOMPARE(t.lines().size(), 3);
    QCOMPARE(t.lines().last().color, 0u);
    // The rule ends at the left margin of 720 plus the four columns of 1000, and is shifted right
    // by 50.
    QCOMPARE(t.lines().last().x2, 720.0 + 4000 + 50);
}

void tst_compose::pagesBreakAndRepeatHeadings()
{
    const GridSnapshot s = fixture(40);
    GridReportRequest o = request();
    RecordingTarget t;
    const int pages = compose(t, s, o);
    QVERIFY(pages >= 3);
    // Recorded pages count from 0. Equality also shows that no empty sheet was opened after the
    // last page.
    QCOMPARE(t.page(), pages - 1);
    QCOMPARE(all(t, QStringLiteral("Name")).size(), pages);
    // The company name is on the first page only unless asked for.
    QCOMPARE(all(t, QStringLiteral("Stone Co")).size(), 1);
    QStringList want;
    for (int p = 1; p <= pages; ++p)
        want << QStringLiteral("%1:%2").arg(p - 1).arg(p);
    QCOMPARE(pageNumbers(t), want);
    // Each page's last row is the first one to reach the page's foot.
    for (int p = 0; p < pages - 1; ++p) {
        const RecordingTarget::Text* lastRow = nullptr;
        for (const auto& x : t.texts())
            if (x.page == p && x.text.startsWith(QLatin1Char('r')))
                lastRow = &x;
        QVERIFY(lastRow);
        // Rows are 240 apart (line height plus 40). The bottom of the last row has reached 4560,
        // while the bottom of the row above it, 240 higher, had not.
        QVERIFY(lastRow->y + kLine >= kPageHeight - 1440);
        QVERIFY(lastRow->y + kLine - (kLine + 40) < kPageHeight - 1440);
        const auto* note = t.find(QStringLiteral("Continue to Page %1").arg(p + 2));
        QVERIFY(note);
        QCOMPARE(note->page, p);
        QVERIFY(note->bold);
    }
    // No row is lost or repeated.
    for (int r = 1; r <= 40; ++r)
        QCOMPARE(all(t, QStringLiteral("r%1").arg(r)).size(), 1);
}

void tst_compose::rangeOnPrinter()
{
    const GridSnapshot s = fixture(100);
    GridReportRequest o = request();
    o.allPages = false;
    o.fromPage = 3;
    o.toPage = 4;
    RecordingTarget t;
    // All pages are still laid out, since the row at which page 3 starts is known only after pages
    // 1 and 2 have been measured.
    QVERIFY(compose(t, s, o) >= 6);
    // Pages 3 and 4 land on the first two sheets but keep their own numbers.
    QCOMPARE(pageNumbers(t), (QStringList{QStringLiteral("0:3"), QStringLiteral("1:4")}));
    QCOMPARE(t.page(), 1); // two sheets, no blank one after
    // The note on page 4 names page 5 although page 5 is not printed, because it follows the
    // report and not the range. The note of page 2 goes unprinted with its page.
    const auto* note = t.find(QStringLiteral("Continue to Page 5"));
    QVERIFY(note);
    QCOMPARE(note->page, 1);
    QVERIFY(!t.find(QStringLiteral("Continue to Page 3")));
}

void tst_compose::rangeOnPreview()
{
    const GridSnapshot s = fixture(100);
    GridReportRequest o = request();
    o.allPages = false;
    o.fromPage = 3;
    o.toPage = 4;
    RecordingTarget first, second, third;
    for (RecordingTarget* p : {&first, &second, &third})
        p->setFixedMetrics(100, kLine);
    PageListSink pages(first, {&second, &third});
    GridComposer g(s, o);
    g.PrintReport(pages);
    // Page 3 goes on the target already at hand, so one request covers the range. Passing over
    // pages 1 and 2 asks for nothing, and neither does the end of page 4.
    QCOMPARE(pages.asked, 1);
    QCOMPARE(pageNumbers(first), QStringList{QStringLiteral("0:3")});
    QCOMPARE(pageNumbers(second), QStringList{QStringLiteral("0:4")});
    QVERIFY(third.texts().isEmpty());
    // The page change goes through the sink alone; the composer does not advance the recording as
    // well.
    QCOMPARE(first.page(), 0);
}

void tst_compose::noContinueNoteWhenTheReportTurnsItOff()
{
    const GridSnapshot s = fixture(40);
    GridReportRequest o = request();
    // The pages must still break as before; the flag takes away nothing but the note.
    o.flags.continueNote = false;
    RecordingTarget t;
    QVERIFY(compose(t, s, o) > 1);
    for (const auto& x : t.texts())
        QVERIFY(!x.text.startsWith(QLatin1String("Continue to Page ")));
}

void tst_compose::ejectRowStartsFullHeading()
{
    GridSnapshot s = fixture(5);
    // The marker sits in the data of column 0, not in the text. Such a row is not printed itself:
    // it ends the page, and the next one opens with the full heading, company name included.
    s.styleAt(3, 0).data = QStringLiteral("Eject");
    GridReportRequest o = request();
    RecordingTarget t;
    QCOMPARE(compose(t, s, o), 2);
    QVERIFY(!t.find(QStringLiteral("r3")));
    QCOMPARE(t.find(QStringLiteral("r2"))->page, 0);
    QCOMPARE(t.find(QStringLiteral("r4"))->page, 1);
    const auto names = all(t, QStringLiteral("Stone Co"));
    QCOMPARE(names.size(), 2);
    // An ordinary page break leaves the company name out, so its second appearance is what tells
    // an eject from a full page.
    QCOMPARE(names[1]->page, 1);
    QCOMPARE(pageNumbers(t), (QStringList{QStringLiteral("0:1"), QStringLiteral("1:2")}));
}

void tst_compose::everyPageHoldsARow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("ejects"); // rows marked "Eject"
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<bool>("total"); // a total row after the rows
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("companyPages"); // the pages under the full heading
    // Eight rows fill the first page, nine each further one.
    const QList<int> none, first{0};
    QTest::newRow("no row") << 0 << none << none << false << 1 << first;
    QTest::newRow("no row, a total") << 0 << none << none << true << 1 << first;
    QTest::newRow("one row") << 1 << none << none << false << 1 << first;
    QTest::newRow("a row short of a full page") << 7 << none << none << false << 1 << first;
    QTest::newRow("one full page") << 8 << none << none << false << 1 << first;
    QTest::newRow("a full page and a row") << 9 << none << none << false << 2 << first;
    QTest::newRow("two full pages") << 17 << none << none << false << 2 << first;
    QTest::newRow("two full pages and a row") << 18 << none << none << false << 3 << first;
    QTest::newRow("six full pages") << 53 << none << none << false << 6 << first;
    QTest::newRow("a total filling the page") << 7 << none << none << true << 1 << first;
    // The total is the ninth row and goes to page 2, which then holds a row even though no data
    // row is left.
    QTest::newRow("a total after a full page") << 8 << none << none << true << 2 << first;
    QTest::newRow("a total after two full pages") << 17 << none << none << true << 3 << first;
    // An eject with nothing after it turns no page, since the new page would hold headings alone.
    QTest::newRow("an eject as the last row") << 5 << QList<int>{5} << none << false << 1 << first;
    QTest::newRow("an eject after a full page") << 9 << QList<int>{9} << none << false << 1 << first;
    // The full page and the eject fall together but turn one page, not two. The eject still
    // counts, so page 2 gets the full heading.
    QTest::newRow("an eject after a full page, a row after it")
        << 10 << QList<int>{9} << none << false << 2 << QList<int>{0, 1};
    QTest::newRow("an eject as the first row") << 3 << QList<int>{1} << none << false << 1 << first;
    // Two ejects in a row act as one; an empty page between them would break the rule under test.
    QTest::newRow("two ejects together") << 6 << QList<int>{3, 4} << none << false << 2 << QList<int>{0, 1};
    // Hidden rows do not count as rows that follow, so the pending page turn is dropped.
    QTest::newRow("an eject, then hidden rows") << 6 << QList<int>{4} << QList<int>{5, 6} << false << 1 << first;
    QTest::newRow("hidden rows after a full page") << 10 << none << QList<int>{9, 10} << false << 1 << first;
}

// A page turns only when a row follows: no page holds the headings alone,
// every page but the last says "Continue to Page" to the next, and the last
// page holds the last row whole (and the total).
void tst_compose::everyPageHoldsARow()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, ejects);
    QFETCH(QList<int>, hidden);
    QFETCH(bool, total);
    QFETCH(int, pages);
    QFETCH(QList<int>, companyPages);
    GridSnapshot s = fixture(rows);
    for (int r : ejects)
        s.styleAt(r, 0).data = QStringLiteral("Eject");
    for (int r : hidden)
        s.rows[r].hidden = true;
    if (total) {
        // The sum 1 + ... + n, for example 28.00 for 7 rows. In the cases with a total it differs
        // from the quantity of each single row, so the search below cannot hit a data row by
        // mistake.
        s.addRow({QString(), QStringLiteral("Total"), QString(), QStringLiteral("%1.00").arg(rows * (rows + 1) / 2)});
        // The added row has index rows + 1 because the caption row is index 0. "Line" in column 0
        // marks it as a row with a rule.
        s.styleAt(rows + 1, 0).data = QStringLiteral("Line");
    }
    RecordingTarget t;
    QCOMPARE(compose(t, s, request()), pages);
    QCOMPARE(t.page(), pages - 1); // no sheet beyond them
    QList<int> rowsOn(pages, 0);
    int lastPage = 0, lastShown = 0;
    for (int r = 1; r <= rows; ++r) {
        const auto found = all(t, QStringLiteral("r%1").arg(r));
        const bool shown = !ejects.contains(r) && !hidden.contains(r);
        // Ejected and hidden rows must leave no text behind, and each of the others must be there
        // exactly once.
        QCOMPARE(found.size(), shown ? 1 : 0);
        if (!shown)
            continue;
        const int page = found[0]->page;
        // Pages may not go backwards as the row number rises, which catches a row moved ahead of
        // its neighbours.
        QVERIFY(page >= lastPage);
        lastPage = page;
        lastShown = r;
        ++rowsOn[page];
    }
    if (total) {
        const auto* label = t.find(QStringLiteral("Total"));
        QVERIFY(label);
        QCOMPARE(label->page, pages - 1);
        QVERIFY(label->page >= lastPage);
        // The total counts as a row of its page, so a last page holding nothing else passes the
        // check below.
        ++rowsOn[label->page];
        const auto* sum = t.find(QStringLiteral("%1.00").arg(rows * (rows + 1) / 2));
        QVERIFY(sum);
        QCOMPARE(sum->page, label->page);
        QCOMPARE(sum->y, label->y);
    } else if (lastShown > 0) {
        // The last row whole on the last page.
        const auto* name = t.find(QStringLiteral("r%1").arg(lastShown));
        QCOMPARE(name->page, pages - 1);
        // A number such as "5" may also occur elsewhere, so each cell is matched by page and
        // height against the row's name. That shows that the row was not split by the page break.
        for (const QString& cell : {QString::number(lastShown), QStringLiteral("%1.00").arg(lastShown)}) {
            bool beside = false;
            for (const auto* x : all(t, cell))
                beside = beside || (x->page == name->page && x->y == name->y);
            QVERIFY2(beside, qPrintable(cell));
        }
    }
    for (int p = 0; p < pages; ++p)
        QVERIFY2(rowsOn[p] > 0 || (p == 0 && lastShown == 0 && !total),
                 qPrintable(QStringLiteral("page %1 holds the headings alone").arg(p + 1)));
    int notes = 0;
    for (const auto& x : t.texts())
        notes += x.text.startsWith(QLatin1String("Continue to Page "));
    // The total number of notes is checked first and each note's page after it, so together they
    // leave no room for a stray or doubled note.
    QCOMPARE(notes, pages - 1);
    for (int p = 0; p + 1 < pages; ++p) {
        const auto* note = t.find(QStringLiteral("Continue to Page %1").arg(p + 2));
        QVERIFY(note);
        QCOMPARE(note->page, p);
    }
    QList<int> company;
    for (const auto* x : all(t, QStringLiteral("Stone Co")))
        company << x->page;
    QCOMPARE(company, companyPages);
    QStringList want;
    for (int p = 1; p <= pages; ++p)
        want << QStringLiteral("%1:%2").arg(p - 1).arg(p);
    QCOMPARE(pageNumbers(t), want);
}

void tst_compose::partialLineRule()
{
    GridSnapshot s = fixture(3);
    // The eight extra columns have the indexes 4 to 11, the same range that the marker row names
    // below.
    for (int c = 4; c < 12; ++c)
        s.addColumn(500, 1);
    s.styleAt(2, 0).data = QStringLiteral("Line");
    // The cells of the row carry the rule's arguments in their data: the kind, then the first and
    // the last column.
    s.styleAt(2, 1).data = QStringLiteral("LineFCol");
    s.styleAt(2, 2).data = QStringLiteral("4");
    s.styleAt(2, 3).data = QStringLiteral("11");
    GridReportRequest o = request();
    RecordingTarget t;
    compose(t, s, o);
    // The last column is included: the rule runs from the left edge of column 4, 4720, to the
    // right edge of column 11, 8720, both shifted by 50.
    const double left = 720 + 4000, right = 720 + 4000 + 8 * 500;
    int found = 0;
    for (const auto& l : t.lines())
        if (l.x1 == left + 50 && l.x2 == right + 50 && l.y1 == l.y2)
            ++found;
    // The marked row gets two rules of that extent; the full-width rules start at the left margin
    // and are not counted.
    QCOMPARE(found, 2);
}

void tst_compose::captionBlockHeight_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("height");
    QTest::newRow("one line") << QStringLiteral("Qty") << 230.0;
    // A line break inside the caption makes a second line, and each line adds 230.
    QTest::newRow("two lines") << QStringLiteral("Net\r\nQty") << 460.0;
}

void tst_compose::captionBlockHeight()
{
    QFETCH(QString, caption);
    QFETCH(double, height);
    GridSnapshot s = fixture(0);
    s.setText(0, 3, caption);
    GridReportRequest o = request();
    RecordingTarget t;
    compose(t, s, o);
    QVERIFY(t.lines().size() >= 2);
    QCOMPARE(t.lines()[1].y1 - (t.lines()[0].y1 + 50), height);
    // The carriage return must go with the line feed when the caption is split, or it would stay
    // at the end of the first line.
    QVERIFY(!t.find(QStringLiteral("Net\r")));
}

void tst_compose::addressFirstWithoutCompanyName()
{
    GridReportRequest o = request();
    o.show.companyName = false;
    // The margin is given in inches: 0.5 x 1440 = 720 twips, where the first text is expected.
    o.topMargin = 0.5;
    RecordingTarget t;
    compose(t, fixture(1), o);
    QVERIFY(!t.find(QStringLiteral("Stone Co")));
    QVERIFY(!t.texts().isEmpty());
    // With the company name off, the address moves up to the top margin and no gap is left. Its
    // two parts are joined by a space.
    QCOMPARE(t.texts().first().text, QStringLiteral("Main Rd Town"));
    QCOMPARE(t.texts().first().y, 720.0);
}

void tst_compose::blankCellHasNoStyle()
{
    GridSnapshot s = fixture(1);
    // Two spaces count as blank, but the text is still recorded, which is how the test can look at
    // its style.
    s.setText(1, 2, QStringLiteral("  "));
    auto& blankStyle = s.styleAt(1, 2);
    blankStyle.bold = blankStyle.italic = blankStyle.underline = true;
    s.styleAt(1, 1).bold = true;
    s.styleAt(1, 1).foreColor = 0x0000FF;
    GridReportRequest o = request();
    RecordingTarget t;
    compose(t, s, o);
    const auto* blank = t.find(QStringLiteral("  "));
    QVERIFY(blank);
    QVERIFY(!blank->bold && !blank->italic && !blank->underline);
    const auto* named = t.find(QStringLiteral("r1"));
    // The styled cell next to it shows that bold and colour do reach the recording, so the plain
    // blank is not just a style lost on the way.
    QVERIFY(named->bold);
    QCOMPARE(named->color, 0x0000FFu);
    // Right-aligned quantity ends at its column's right edge.
    const auto* qty = t.find(QStringLiteral("1.00"));
    // Four characters of 100 make "1.00" 400 wide, so it must start 400 left of the last column's
    // right edge, 4720.
    QCOMPARE(qty->x + 400, 720.0 + 4000);
}

void tst_compose::continuousEntries_data()
{
    QTest::addColumn<bool>("newPage");
    QTest::addColumn<QList<int>>("rows"); // of each entry
    QTest::addColumn<QList<int>>("indexPages");
    QTest::addColumn<QStringList>("pageNumbers");
    QTest::addColumn<int>("captions");
    // About ten rows fit a page: the first entry takes three pages; running
    // on, the second begins under the first and spills over.
    const QList<int> spills{30, 5, 5};
    // Each entry starts its numbering again at 1, so the index names page 1 three times and the
    // last two sheets both read "Page No 1".
    QTest::newRow("each on new page") << true << spills << QList<int>{1, 1, 1}
                                      << QStringList{QStringLiteral("0:1"), QStringLiteral("1:2"),
                                                     QStringLiteral("2:3"), QStringLiteral("3:1"),
                                                     QStringLiteral("4:1")}
                                      << 5;
    // Here the numbers run through and the index gives 1, 3 and 4. The seven caption rows are one
    // for each of the five pages and one for each of the two listings that start under another.
    QTest::newRow("running on") << false << spills << QList<int>{1, 3, 4}
                                << QStringList{QStringLiteral("0:1"), QStringLiteral("1:2"), QStringLiteral("2:3"),
                                               QStringLiteral("3:4"), QStringLiteral("4:5")}
                                << 7;
    // Nine rows fill the first page: a page turns only for a listing that
    // follows with rows.
    QTest::newRow("each on new page, the first fills its page, the others empty")
        << true << QList<int>{9, 0, 0} << QList<int>{1, 1, 1} << QStringList{QStringLiteral("0:1")} << 1;
    // The empty entries print nothing and open no page, yet they keep their place in the index.
    QTest::newRow("running on, the first fills its page, the others empty")
        << false << QList<int>{9, 0, 0} << QList<int>{1, 2, 2} << QStringList{QStringLiteral("0:1")} << 1;
    QTest::newRow("each on new page, the first fills its page, the last follows")
        << true << QList<int>{9, 0, 3} << QList<int>{1, 1, 1}
        << QStringList{QStringLiteral("0:1"), QStringLiteral("1:1")} << 2;
    // Three caption rows on two sheets: one at the head of each sheet and one more for the listing
    // that starts on the second.
    QTest::newRow("running on, the first fills its page, the last follows")
        << false << QList<int>{9, 0, 3} << QList<int>{1, 2, 2}
        << QStringList{QStringLiteral("0:1"), QStringLiteral("1:2")} << 3;
}

void tst_compose::continuousEntries()
{
    QFETCH(bool, newPage);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, indexPages);
    QFETCH(QStringList, pageNumbers);
    QFETCH(int, captions);
    GridReportRequest o = request();
    o.continuous = true;
    o.entries = {QStringLiteral("Ravi"), QStringLiteral("Anil"), QStringLiteral("Mohan")};
    o.eachEntryOnNewPage = newPage;
    o.ejectRow = 1200;
    // The index passed in counts from 0, as in o.entries. The lambda holds rows by reference,
    // which is fine as long as PrintReport() runs inside this function.
    o.selectEntry = [&](int i) { return fixture(rows[i]); };
    o.flags.ledgerTitles = true; // a party ledger
    o.flags.boldParameterLines = true;
    RecordingTarget t;
    t.setFixedMetrics(100, kLine);
    RecordingSink sink(t, QSizeF(12240, kPageHeight));
    // The snapshot given here is empty; the rows come from selectEntry, one grid for each entry.
    GridComposer g(fixture(0), o);
    g.PrintReport(sink);
    const QList<LedgerIndexRow>& index = g.ledgerIndex();
    QCOMPARE(index.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(index[i].srNo, i + 1);
        QCOMPARE(index[i].partyName, o.entries[i]);
        QCOMPARE(index[i].pageNo, indexPages[i]);
    }
    // The fetched variable hides the helper of the same name, so the function has to be called
    // with the leading "::".
    QCOMPARE(::pageNumbers(t), pageNumbers);
    QCOMPARE(t.page(), pageNumbers.size() - 1); // no sheet without a row
    // Every page and every listing that runs on under another has a caption row.
    QCOMPARE(all(t, QStringLiteral("Name")).size(), captions);
    for (int i = 0; i < 3; ++i) {
        // A title is printed just for a listing that has rows, so an empty entry leaves no heading
        // on the paper.
        QCOMPARE(bool(t.find(QStringLiteral("Ledger of ") + o.entries[i])), rows[i] > 0);
        if (rows[i] > 0)
            QVERIFY(t.find(QStringLiteral("r%1").arg(rows[i])));
    }
}

// Checks that the snapshot keeps the grid's own row numbers, with the fixed row as row 0, and
// brings colours and alignment into the form that the composer reads.
void tst_compose::readsTheGrid()
{
    Grid grid;
    grid.setCols(3);
    grid.setRows(3);
    grid.setFixedRows(1);
    grid.setTextMatrix(0, 1, QStringLiteral("Name"));
    grid.setTextMatrix(1, 1, QStringLiteral("Ravi"));
    grid.setTextMatrix(2, 2, QStringLiteral("12.50"));
    GridModel* m = grid.gridModel();
    m->setCellData(1, 0, QStringLiteral("Line"));
    m->setForeColor(1, 1, QColor(255, 0, 0));
    m->setBold(1, 1, true);
    m->setAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    grid.setColHidden(0, true);
    grid.setColWidthTwips(1, 1500);
    // Grid row 2 is row 1 of the view once the fixed row is taken off. The snapshot has to add it
    // back, which is why hiddenRow(2) is expected below.
    grid.setRowHidden(2 - grid.fixedRows(), true); // the view counts data rows only
    const GridSnapshot s = GridSnapshot::of(grid);
    QCOMPARE(s.columns.size(), 3);
    QCOMPARE(s.rows.size(), 3);
    QVERIFY(s.columns[0].hidden);
    // The width may be off by less than 30 twips, two pixels at 96 dpi, because a column on the
    // screen is a whole number of pixels wide.
    QVERIFY(qAbs(s.columns[1].width - 1500) < 30);
    // Right and vertically centred alignment becomes 7, the value fixture() uses for its quantity
    // column.
    QCOMPARE(s.columns[2].align, 7);
    QCOMPARE(s.cell(0, 1).text, QStringLiteral("Name"));
    QCOMPARE(s.cell(1, 0).data, QStringLiteral("Line"));
    // Red from QColor ends up in the low byte, as in the other colours of a snapshot.
    QCOMPARE(s.cell(1, 1).foreColor, 0x0000FFu);
    QVERIFY(s.cell(1, 1).bold);
    QVERIFY(s.hiddenRow(2));
    QVERIFY(!s.hiddenRow(1));
}

void tst_compose::printsPdf()
{
    QVERIFY(Printers::select(Printers::pdfName()));
    const QString out = m_home.filePath(QStringLiteral("compose.pdf"));
    Printers::setPdfOutputFile(out);
    {
        PrinterSink printer;
        GridReportRequest o = request();
        o.heading.title = QStringLiteral("Sales Register");
        GridComposer g(fixture(120), o);
        QVERIFY(g.PrintReport(printer) >= 2);
        QVERIFY(printer.finish());
        QVERIFY2(printer.error().isEmpty(), qPrintable(printer.error()));
    }
    // The output file is a setting shared by the program; it is cleared so that a later print does
    // not write to this path.
    Printers::setPdfOutputFile(QString());
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Every PDF file begins with these five bytes, so this tells a real document from an empty or
    // foreign file.
    QVERIFY(f.read(5) == "%PDF-");
}

// On the "PDF" printer, read back: the rows a page holds are found from a
// long print, then grids of rows and a total row around one and two full
// pages print as many pages as their rows fill, the last with the last row
// and the total, every page before it with its rows and the note.
void tst_compose::lastPagesOnPdf()
{
    QVERIFY(Printers::select(Printers::pdfName()));
    const QString out = m_home.filePath(QStringLiteral("pages.pdf"));
    // The grid of n rows and its total row, printed; the text of its pages.
    const auto print = [&](int n) {
        GridSnapshot s = fixture(n);
        s.addRow({QString(), QStringLiteral("Total"), QString(), QStringLiteral("%1.00").arg(n * (n + 1) / 2)});
        s.styleAt(n + 1, 0).data = QStringLiteral("Line");
        Printers::setPdfOutputFile(out);
        PrinterSink printer;
        GridReportRequest o = request();
        o.heading.title = QStringLiteral("Sales Register");
        GridComposer g(s, o);
        const int pages = g.PrintReport(printer);
        const bool finished = printer.finish();
        Printers::setPdfOutputFile(QString());
        const QStringList text = qotest::pdfPages(out);
        // The composer's page count must agree with the pages read back from the file, or the
        // result counts as a failure.
        return finished && text.size() == pages ? text : QStringList();
    };
    // The word boundaries keep the pattern from matching an "r" inside a word; the captured number
    // gives the row.
    const QRegularExpression row(QStringLiteral("\\br(\\d+)\\b"));
    const auto rowsOf = [&](const QString& page) {
        QList<int> found;
        for (auto m = row.globalMatch(page); m.hasNext();)
            found << m.next().captured(1).toInt();
        return found;
    };
    const QStringList longPrint = print(200);
    QVERIFY(longPrint.size() >= 3);
    // With real fonts the rows to a page are not known beforehand, so they are counted on the
    // first two pages of a long print. Both are full, since a third page follows them.
    const int first = int(rowsOf(longPrint[0]).size()), further = int(rowsOf(longPrint[1]).size());
    // The first page also carries the company heading and cannot hold more rows than a later one.
    // The lower bound keeps the cases below from shrinking to nothing.
    QVERIFY(first > 5 && further >= first);
    // Rows, the total among them, and the pages they fill.
    const QList<std::pair<int, int>> cases{
        {first - 1, 1}, {first, 1}, {first + 1, 2}, {first + further, 2}, {first + further + 1, 3}};
    for (const auto& [rows, pages] : cases) {
        const int n = rows - 1; // the total is a row
        const QStringList text = print(n);
        const QString what = QStringLiteral("%1 rows and the total: ").arg(n);
        QVERIFY2(text.size() == pages, qPrintable(what + QString::number(text.size()) + " pages"));
        // Carries on from page to page, so one counter proves that the rows are complete, in order
        // and not repeated; after the last page it must stand at n + 1.
        int next = 1;
        for (int p = 0; p < pages; ++p) {
            const QList<int> on = rowsOf(text[p]);
            const bool last = p == pages - 1;
            // A page without data rows passes only if it is the last and holds the total, as
            // happens with one row more than a full page.
            QVERIFY2(!on.isEmpty() || (last && text[p].contains(QLatin1String("Total"))),
                     qPrintable(what + QStringLiteral("page %1 holds no row").arg(p + 1)));
            for (int r : on)
                QVERIFY2(r == next++, qPrintable(what + QStringLiteral("row %1 out of its place").arg(r)));
            // The note must be on each page but the last, and must name the page right after it.
            QCOMPARE(text[p].contains(QStringLiteral("Continue to Page %1").arg(p + 2)), !last);
            QVERIFY(text[p].contains(QStringLiteral("Page No %1").arg(p + 1)));
        }
        QCOMPARE(next, n + 1);
        // The last row whole on its page (the last but one when the total
        // alone follows a full page), the total on the last.
        const QString& lastPage = text.last();
        const QString& lastRowPage = rowsOf(lastPage).contains(n) ? lastPage : text.value(pages - 2);
        // Number, name and quantity have to stand together in the text read back, which shows that
        // the row was printed whole and not divided between two pages.
        QVERIFY2(lastRowPage.contains(QRegularExpression(QStringLiteral("\\b%1\\s+r%1\\s+%1\\.00\\b").arg(n))),
                 qPrintable(what + lastRowPage));
        QVERIFY2(lastPage.contains(QRegularExpression(QStringLiteral("Total\\s+%1\\.00").arg(n * (n + 1) / 2))),
                 qPrintable(what + lastPage));
        QVERIFY(!lastPage.contains(QLatin1String("Continue to Page")));
    }
}

void tst_compose::previewsThroughThePrintRun()
{
    Ui::ScriptedUi ui;
    QString caption;
    // The scripted dialog answers at once in place of a user. The title is copied inside the
    // handler, since the window need not exist once the run is over.
    ui.onModal([&](QWidget* w) {
        caption = w->windowTitle();
        return 0;
    });
    PrintRun run;
    run.to = PrintRun::To::Preview;
    run.preview.isReport = true;
    run.preview.sheet = QSizeF(11906, 16838);
    int pages = 0;
    const auto draw = [&](PageSink& sink, QString*) {
        GridComposer g(fixture(120), request());
        pages = g.PrintReport(sink);
        // The run succeeds only if the composer reports no failure and the sink holds as many
        // pages as were laid out, so a page lost on the way shows up as a failed run.
        return !g.failed() && sink.pageCount() == pages;
    };
    QCOMPARE(runPrint(run, draw), PrintRunResult::Done);
    QVERIFY(pages >= 2);
    // Both numbers in the title are the page count, so the preview is expected to stand on the
    // last page when it opens.
    QCOMPARE(caption, QStringLiteral("Preview (Page %1 Of %1)").arg(pages));
}

// Creates the application object that the grid, the printers and the preview need, then runs the
// slots in the order in which they are declared.
QTEST_MAIN(tst_compose)
#include "tst_compose.moc"
