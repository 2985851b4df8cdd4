// Report pages of a grid laid out on the recording target (and once on the
// "PDF" printer): headings, captions, markers, page breaks and page ranges.
#include "AppEnv.h"
#include "compose/GridCompose.h"
#include "grid/Grid.h"
#include "print/PrintPrimitives.h"
#include "print/PrinterTarget.h"
#include "print/Printers.h"
#include "print/RecordingTarget.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace report_output;

namespace {

constexpr double kLine = 200;       // fixed line height of the recording
constexpr double kPageHeight = 6000; // rows stop at 4560

// Four columns of 1000 twips; n data rows "r1".."rn" in column 1.
ComposeSource fixture(int n)
{
    ComposeSource s;
    for (int c = 0; c < 4; ++c)
        s.columns.append({1000, false, c == 3 ? 7 : 1, false});
    QList<ComposeSource::Cell> caps;
    for (const char* t : {"No", "Name", "Place", "Qty"})
        caps.append({QString::fromLatin1(t)});
    s.rows.append(caps);
    for (int r = 1; r <= n; ++r) {
        QList<ComposeSource::Cell> row(4);
        row[0].text = QString::number(r);
        row[1].text = QStringLiteral("r%1").arg(r);
        row[3].text = QStringLiteral("%1.00").arg(r);
        row[3].align = 7;
        s.rows.append(row);
    }
    s.fontName = QStringLiteral("Tahoma");
    s.fontSize = 8;
    return s;
}

HeadingLogin login() { return {QStringLiteral("Stone Co"), QStringLiteral("Main Rd"), QStringLiteral("Town"), QStringLiteral("2026-2027")}; }

QList<const RecordingTarget::Text*> all(const RecordingTarget& t, const QString& text)
{
    QList<const RecordingTarget::Text*> out;
    for (const auto& x : t.texts())
        if (x.text == text)
            out << &x;
    return out;
}

QStringList pageNumbers(const RecordingTarget& t)
{
    QStringList out;
    for (const auto& x : t.texts())
        if (x.text.startsWith(QLatin1String("Page No ")))
            out << QStringLiteral("%1:%2").arg(x.page).arg(x.text.mid(8));
    return out;
}

// Lays the report out on a recording with fixed metrics; the number of pages.
int compose(RecordingTarget& t, const ComposeSource& s, const ComposeOptions& o)
{
    t.setFixedMetrics(100, kLine);
    GridComposer g(s, o, login());
    return g.PrintReport(&t, kPageHeight);
}

} // namespace

class tst_compose : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void captionRowOnly();
    void pagesBreakAndRepeatHeadings();
    void rangeOnPrinter();
    void rangeOnPreview();
    void noContinueNoteOnSalesStatement();
    void ejectRowStartsFullHeading();
    void partialLineRule();
    void captionBlockHeight_data();
    void captionBlockHeight();
    void addressFirstWithoutCompanyName();
    void blankCellHasNoStyle();
    void continuousEntries_data();
    void continuousEntries();
    void readsTheGrid();
    void printsPdf();

private:
    QTemporaryDir m_home;
};

void tst_compose::initTestCase()
{
    QVERIFY(m_home.isValid());
    AppEnv::setHome(m_home.path());
    setPrintForeColor(0);
}

void tst_compose::captionRowOnly()
{
    const ComposeSource s = fixture(0);
    ComposeOptions o;
    o.reportTitle = QStringLiteral("Sales Register");
    RecordingTarget t;
    QCOMPARE(compose(t, s, o), 1);
    QVERIFY(t.find(QStringLiteral("Stone Co")));
    QVERIFY(t.find(QStringLiteral("Year : 2026-2027")));
    QVERIFY(t.find(QStringLiteral("Name")));
    QVERIFY(!t.find(QStringLiteral("Continue to Page 2")));
    // The rule above the captions, below them, and the closing rule.
    QCOMPARE(t.lines().size(), 3);
    QCOMPARE(t.lines().last().color, 0u);
    QCOMPARE(t.lines().last().x2, 720.0 + 4000 + 50);
}

void tst_compose::pagesBreakAndRepeatHeadings()
{
    const ComposeSource s = fixture(40);
    ComposeOptions o;
    RecordingTarget t;
    const int pages = compose(t, s, o);
    QVERIFY(pages >= 3);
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
    const ComposeSource s = fixture(100);
    ComposeOptions o;
    o.allPages = false;
    o.fromPage = 3;
    o.toPage = 4;
    RecordingTarget t;
    QVERIFY(compose(t, s, o) >= 6);
    QCOMPARE(pageNumbers(t), (QStringList{QStringLiteral("0:3"), QStringLiteral("1:4")}));
    QCOMPARE(t.page(), 1); // two sheets, no blank one after
    const auto* note = t.find(QStringLiteral("Continue to Page 5"));
    QVERIFY(note);
    QCOMPARE(note->page, 1);
    QVERIFY(!t.find(QStringLiteral("Continue to Page 3")));
}

void tst_compose::rangeOnPreview()
{
    const ComposeSource s = fixture(100);
    ComposeOptions o;
    o.allPages = false;
    o.fromPage = 3;
    o.toPage = 4;
    RecordingTarget first, second, third;
    for (RecordingTarget* p : {&first, &second, &third})
        p->setFixedMetrics(100, kLine);
    QList<RecordingTarget*> pages{&second, &third};
    int asked = 0;
    GridComposer g(s, o, login());
    g.PrintReport(&first, kPageHeight, [&](DrawTarget*) -> DrawTarget* { return pages.value(asked++); });
    QCOMPARE(asked, 1);
    QCOMPARE(pageNumbers(first), QStringList{QStringLiteral("0:3")});
    QCOMPARE(pageNumbers(second), QStringList{QStringLiteral("0:4")});
    QVERIFY(third.texts().isEmpty());
    QCOMPARE(first.page(), 0);
}

void tst_compose::noContinueNoteOnSalesStatement()
{
    const ComposeSource s = fixture(40);
    ComposeOptions o;
    o.report = QStringLiteral("rptSalesStatement");
    RecordingTarget t;
    QVERIFY(compose(t, s, o) > 1);
    for (const auto& x : t.texts())
        QVERIFY(!x.text.startsWith(QLatin1String("Continue to Page ")));
}

void tst_compose::ejectRowStartsFullHeading()
{
    ComposeSource s = fixture(5);
    s.rows[3][0].data = QStringLiteral("Eject");
    ComposeOptions o;
    RecordingTarget t;
    QCOMPARE(compose(t, s, o), 2);
    QVERIFY(!t.find(QStringLiteral("r3")));
    QCOMPARE(t.find(QStringLiteral("r2"))->page, 0);
    QCOMPARE(t.find(QStringLiteral("r4"))->page, 1);
    const auto names = all(t, QStringLiteral("Stone Co"));
    QCOMPARE(names.size(), 2);
    QCOMPARE(names[1]->page, 1);
    QCOMPARE(pageNumbers(t), (QStringList{QStringLiteral("0:1"), QStringLiteral("1:2")}));
}

void tst_compose::partialLineRule()
{
    ComposeSource s = fixture(3);
    for (int c = 4; c < 12; ++c)
        s.columns.append({500, false, 1, false});
    for (auto& row : s.rows)
        row.resize(12);
    s.rows[2][0].data = QStringLiteral("Line");
    s.rows[2][1].data = QStringLiteral("LineFCol");
    s.rows[2][2].data = QStringLiteral("4");
    s.rows[2][3].data = QStringLiteral("11");
    ComposeOptions o;
    RecordingTarget t;
    compose(t, s, o);
    const double left = 720 + 4000, right = 720 + 4000 + 8 * 500;
    int found = 0;
    for (const auto& l : t.lines())
        if (l.x1 == left + 50 && l.x2 == right + 50 && l.y1 == l.y2)
            ++found;
    QCOMPARE(found, 2);
}

void tst_compose::captionBlockHeight_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("height");
    QTest::newRow("one line") << QStringLiteral("Qty") << 230.0;
    QTest::newRow("two lines") << QStringLiteral("Net\r\nQty") << 460.0;
}

void tst_compose::captionBlockHeight()
{
    QFETCH(QString, caption);
    QFETCH(double, height);
    ComposeSource s = fixture(0);
    s.rows[0][3].text = caption;
    ComposeOptions o;
    RecordingTarget t;
    compose(t, s, o);
    QVERIFY(t.lines().size() >= 2);
    QCOMPARE(t.lines()[1].y1 - (t.lines()[0].y1 + 50), height);
    QVERIFY(!t.find(QStringLiteral("Net\r")));
}

void tst_compose::addressFirstWithoutCompanyName()
{
    ComposeOptions o;
    o.companyHeading = false;
    o.topMargin = 0.5;
    RecordingTarget t;
    compose(t, fixture(1), o);
    QVERIFY(!t.find(QStringLiteral("Stone Co")));
    QVERIFY(!t.texts().isEmpty());
    QCOMPARE(t.texts().first().text, QStringLiteral("Main Rd Town"));
    QCOMPARE(t.texts().first().y, 720.0);
}

void tst_compose::blankCellHasNoStyle()
{
    ComposeSource s = fixture(1);
    s.rows[1][2] = {QStringLiteral("  "), {}, 0, 0, true, true, true, 1};
    s.rows[1][1].bold = true;
    s.rows[1][1].foreColor = 0x0000FF;
    ComposeOptions o;
    RecordingTarget t;
    compose(t, s, o);
    const auto* blank = t.find(QStringLiteral("  "));
    QVERIFY(blank);
    QVERIFY(!blank->bold && !blank->italic && !blank->underline);
    const auto* named = t.find(QStringLiteral("r1"));
    QVERIFY(named->bold);
    QCOMPARE(named->color, 0x0000FFu);
    // Right-aligned quantity ends at its column's right edge.
    const auto* qty = t.find(QStringLiteral("1.00"));
    QCOMPARE(qty->x + 400, 720.0 + 4000);
}

void tst_compose::continuousEntries_data()
{
    QTest::addColumn<bool>("newPage");
    QTest::addColumn<QList<int>>("indexPages");
    QTest::addColumn<QStringList>("pageNumbers");
    // About ten rows fit a page: the first entry takes three pages; running
    // on, the second begins under the first and spills over.
    QTest::newRow("each on new page") << true << QList<int>{1, 1, 1}
                                      << QStringList{QStringLiteral("0:1"), QStringLiteral("1:2"), QStringLiteral("2:3"),
                                                     QStringLiteral("3:1"), QStringLiteral("4:1")};
    QTest::newRow("running on") << false << QList<int>{1, 3, 4}
                                << QStringList{QStringLiteral("0:1"), QStringLiteral("1:2"), QStringLiteral("2:3"),
                                               QStringLiteral("3:4"), QStringLiteral("4:5")};
}

void tst_compose::continuousEntries()
{
    QFETCH(bool, newPage);
    QFETCH(QList<int>, indexPages);
    QFETCH(QStringList, pageNumbers);
    ContinuousEntries cmb;
    cmb.entries = {QStringLiteral("Ravi"), QStringLiteral("Anil"), QStringLiteral("Mohan")};
    cmb.eachOnNewPage = newPage;
    cmb.ejectRow = 1200;
    const QList<int> rows{30, 5, 5};
    cmb.select = [&](int i) { return fixture(rows[i]); };
    ComposeOptions o;
    o.report = QStringLiteral("rptLedger");
    RecordingTarget t;
    t.setFixedMetrics(100, kLine);
    GridComposer g(fixture(0), o, login());
    QList<LedgerIndexRow> index;
    g.PrintContinuous(&t, kPageHeight, cmb, &index);
    QCOMPARE(index.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(index[i].srNo, i + 1);
        QCOMPARE(index[i].partyName, cmb.entries[i]);
        QCOMPARE(index[i].pageNo, indexPages[i]);
    }
    QCOMPARE(::pageNumbers(t), pageNumbers);
    QVERIFY(t.find(QStringLiteral("Ledger of Mohan")));
    // Every page and every listing that runs on under another has a caption row.
    QCOMPARE(all(t, QStringLiteral("Name")).size(), newPage ? 5 : 7);
    for (const QString& row : {QStringLiteral("r30"), QStringLiteral("r5")})
        QVERIFY(t.find(row));
}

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
    grid.setRowHidden(2 - grid.fixedRows(), true); // the view counts data rows only
    const ComposeSource s = ComposeSource::fromGrid(grid);
    QCOMPARE(s.columns.size(), 3);
    QCOMPARE(s.rows.size(), 3);
    QVERIFY(s.columns[0].hidden);
    QVERIFY(qAbs(s.columns[1].width - 1500) < 30);
    QCOMPARE(s.columns[2].align, 7);
    QCOMPARE(s.cell(0, 1).text, QStringLiteral("Name"));
    QCOMPARE(s.cell(1, 0).data, QStringLiteral("Line"));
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
        PrinterTarget printer;
        ComposeOptions o;
        o.reportTitle = QStringLiteral("Sales Register");
        GridComposer g(fixture(120), o, login());
        QVERIFY(g.PrintReport(&printer, Printers::pageSizeTwips().height()) >= 2);
        QVERIFY(printer.endDoc());
        QVERIFY2(printer.error().isEmpty(), qPrintable(printer.error()));
    }
    Printers::setPdfOutputFile(QString());
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
}

QTEST_MAIN(tst_compose)
#include "tst_compose.moc"
