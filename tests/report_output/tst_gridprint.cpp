// Direct grid printing: the window's arguments to the grid's print method,
// the grid laid out on pages (columns, headings on every page, page breaks,
// shrinking to the page width) and one job end to end on the "PDF" printer.
#include "HoldWork.h"
#include "WindowDriver.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/gridprint/GridPrint.h"
#include "report_output/gridprint/frmFlxGridPrint.h"
#include "report_output/print/PageSink.h"
#include "report_output/print/PrintRun.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace report_output;

namespace {

// Three columns (text, text, number) under one heading row, `rows` data rows.
GridSnapshot sample(int rows)
{
    // The widths add up to 4500 twips. With margins of 720 on a 12240 page there are 10800 across,
    // so the table prints at full size, and the x positions checked below are sums of these
    // widths.
    GridSnapshot s;
    s.addColumn(1000, GridAlign::LeftCentre);
    s.addColumn(2000, GridAlign::LeftCentre);
    s.addColumn(1500, GridAlign::RightCentre);
    s.addRow({QStringLiteral("No"), QStringLiteral("Party"), QStringLiteral("Amount")});
    // Row i holds i, Pi and ten times i, so row 3 reads 3, P3, 30.00. A test can find a row by its
    // P text and work out its page and height from i.
    for (int i = 1; i <= rows; ++i)
        s.addRow({QString::number(i), QStringLiteral("P%1").arg(i), QStringLiteral("%1.00").arg(i * 10)});
    s.fontName = QStringLiteral("Arial");
    s.fontSize = 9;
    return s;
}

// The grid laid out on a recording with pages of the given size.
GridPrintResult drawGrid(const GridSnapshot& s, RecordingTarget& t, const QSizeF& page, double lr, double tb)
{
    RecordingSink sink(t, page);
    // The qualified name reaches the library's function, which takes a sink, past this helper of
    // the same name.
    return report_output::drawGrid(s, sink, lr, tb);
}

// The grid given one heading row with these texts.
void setHeadings(Grid& grid, const QStringList& headings)
{
    // The grid is cut to the heading row alone, so the first row a test adds afterwards is row 1.
    grid.setCols(int(headings.size()));
    grid.setFixedRows(1);
    grid.setRows(1);
    for (int c = 0; c < headings.size(); ++c)
        grid.setTextMatrix(0, c, headings[c]);
}

QList<const RecordingTarget::Text*> textsNamed(const RecordingTarget& t, const QString& text)
{
    // The pointers refer to entries of the recording's own list, so the target must outlive them
    // and nothing more may be drawn on it while they are used.
    QList<const RecordingTarget::Text*> found;
    for (const auto& x : t.texts())
        if (x.text == text)
            found << &x;
    return found;
}

} // namespace

// The layout tests draw on a recording with fixed text metrics, so each position can be worked out
// by hand. The window tests put in their own print function or answer the messages by script. The
// PDF tests write real files into m_home, which the whole run shares, so each of them sets the
// printer and the output file before it prints.
class tst_gridprint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // PDF files given no name of their own are written to this folder;
        // cancelWhileLaidOutPrintsNothing lists it to see whether a job left a file.
        AppEnv::setHome(m_home.path());
    }

    void marginTwips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("twips");
        // An inch is 1440 twips, so .5 gives 720.
        QTest::newRow("default left") << ".5" << 720.0;
        QTest::newRow("default top") << "1" << 1440.0;
        QTest::newRow("quarter inch") << "0.25" << 360.0;
        QTest::newRow("two inches") << "2" << 2880.0;
        // A box that is empty or holds no number counts as a margin of 0; it does not stop the
        // print.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("a dot") << "." << 0.0;
        QTest::newRow("not a number") << "abc" << 0.0;
    }
    void marginTwips()
    {
        QFETCH(QString, text);
        QFETCH(double, twips);
        // The function needs its namespace here because this slot has the same name. QCOMPARE
        // allows doubles a relative difference only, so the rows expecting 0 pass on exactly 0.
        QCOMPARE(report_output::marginTwips(text), twips);
    }

    void windowDefaultsAndCaptions()
    {
        frmFlxGridPrint w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Direct Grid Printing"));
        auto* doc = w.findChild<QLineEdit*>(QStringLiteral("txtDocName"));
        QVERIFY(doc);
        QCOMPARE(doc->maxLength(), 30);
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtLMargin"))->text(), QStringLiteral(".5"));
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtTMargin"))->text(), QStringLiteral("1"));
        QCOMPARE(w.findChild<QRadioButton*>(QStringLiteral("optPotrait"))->text(), QStringLiteral("Potrait"));
        QCOMPARE(w.findChild<QRadioButton*>(QStringLiteral("optLandscape"))->text(), QStringLiteral("&Landscape"));
        QCOMPARE(w.findChild<QCheckBox*>(QStringLiteral("chkShowDilog"))->text(), QStringLiteral("Show Print Dilog Box"));
        QStringList labels;
        // Labels and frames are looked up by caption, not by object name, so a changed wording
        // fails here and a renamed object does not.
        for (auto* l : w.findChildren<QLabel*>())
            labels << l->text();
        QVERIFY(labels.contains(QStringLiteral("Report Name :")));
        QVERIFY(labels.contains(QStringLiteral("Left :")));
        QVERIFY(labels.contains(QStringLiteral("Top :")));
        QStringList frames;
        for (auto* g : w.findChildren<QGroupBox*>())
            frames << g->title();
        QVERIFY(frames.contains(QStringLiteral("Margin (Inch.)")));
        QVERIFY(frames.contains(QStringLiteral("Orientation")));

        const GridPrintJob j = w.job();
        QCOMPARE(j.docName, QString());
        QCOMPARE(j.showDialog, false);
        // 1 is the upright page; choosing optLandscape gives 2, as the next test checks.
        QCOMPARE(j.orientation, 1);
        QCOMPARE(j.lrMargin, 720.0);
        QCOMPARE(j.tbMargin, 1440.0);

        // Margin boxes take numbers only.
        auto* left = w.findChild<QLineEdit*>(QStringLiteral("txtLMargin"));
        // The box starts with .5, and the keys typed next would otherwise be added to that text.
        left->clear();
        // Typed as keys because setText would not pass through the filter on typing. Of these six
        // keys the letter and the minus are dropped, which leaves 0.25.
        QTest::keyClicks(left, QStringLiteral("0a.2-5"));
        QCOMPARE(left->text(), QStringLiteral("0.25"));
    }

    void okPrintsEachTimeWithTheBoxesArguments()
    {
        Grid grid;
        setHeadings(grid, {QStringLiteral("Item"), QStringLiteral("Qty")});
        grid.addRow({QStringLiteral("a"), QStringLiteral("1")});

        frmFlxGridPrint w;
        QList<GridPrintJob> jobs;
        // Records each job in place of printing it. Comparing addresses makes a job count only
        // when the window hands over the very grid it was given, not a copy.
        w.setPrintFunction([&](const Grid& g, const GridPrintJob& j, QString*) {
            if (&g == &grid)
                jobs << j;
            return true;
        });
        auto* ok = w.findChild<QPushButton*>(QStringLiteral("cmdOk"));
        ok->click(); // no grid yet: nothing
        QVERIFY(jobs.isEmpty());

        w.take({&grid});
        QTest::keyClicks(w.findChild<QLineEdit*>(QStringLiteral("txtDocName")), QStringLiteral("Sale Register"));
        auto* left = w.findChild<QLineEdit*>(QStringLiteral("txtLMargin"));
        // 0.25 inch must arrive as 360 twips and the 2 below as 2880: the print function gets
        // twips, not the text of the boxes.
        left->setText(QStringLiteral("0.25"));
        w.findChild<QLineEdit*>(QStringLiteral("txtTMargin"))->setText(QStringLiteral("2"));
        w.findChild<QRadioButton*>(QStringLiteral("optLandscape"))->setChecked(true);
        w.findChild<QCheckBox*>(QStringLiteral("chkShowDilog"))->setChecked(true);
        ok->click();
        ok->click();
        QCOMPARE(jobs.size(), 2);
        // Both jobs must carry the same values, so a press neither clears the boxes nor changes
        // what the next press reads from them.
        for (const GridPrintJob& j : jobs) {
            QCOMPARE(j.docName, QStringLiteral("Sale Register"));
            QVERIFY(j.showDialog);
            QCOMPARE(j.orientation, 2);
            QCOMPARE(j.lrMargin, 360.0);
            QCOMPARE(j.tbMargin, 2880.0);
        }
        QCOMPARE(w.result(), 0); // still open
    }

    void failedPrintIsReported()
    {
        // Collects the messages the window shows, so the test can read them and no box waits for
        // an answer.
        Ui::ScriptedUi ui;
        Grid grid;
        frmFlxGridPrint w;
        w.take({&grid});
        // A print function reports failure by returning false and leaving the reason in its last
        // argument; the window must show that text unchanged.
        w.setPrintFunction([](const Grid&, const GridPrintJob&, QString* e) {
            *e = QStringLiteral("The printer \"X\" could not start printing.");
            return false;
        });
        w.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("The printer \"X\" could not start printing.")});
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
    }

    // Heading row on top of every page, rows below it while they fit above
    // the bottom margin, cells boxed, texts aligned inside their cells.
    void pagesColumnsAndHeadings()
    {
        RecordingTarget t;
        // Each character is 100 wide and each line of text 200 high, with 45 of padding on every
        // side of a cell.
        t.setFixedMetrics(100, 200); // a row is 200 + 2 x 45 = 290 high
        const double lr = 720, tb = 1440;
        // Between the margins there are 1450 twips, which is exactly five rows of 290. Ten data
        // rows at four a page need three pages, the last one holding two.
        const QSizeF page(12240, 2 * tb + 5 * 290); // heading + four rows a page
        const GridPrintResult r = drawGrid(sample(10), t, page, lr, tb);
        QCOMPARE(r.pages, 3);
        QCOMPARE(r.scale, 1.0);
        // The recording counts pages from 0, so the third page is number 2.
        QCOMPARE(t.page(), 2); // two page breaks

        const auto headings = textsNamed(t, QStringLiteral("Party"));
        QCOMPARE(headings.size(), 3);
        for (int p = 0; p < 3; ++p) {
            QCOMPARE(headings[p]->page, p);
            QCOMPARE(headings[p]->y, tb + 45);
            QVERIFY(headings[p]->bold);
            // Party is five characters, 500 wide, in a column of 2000 that starts at 1720, which
            // puts it at 1720 + 750 = 2470.
            QCOMPARE(headings[p]->x, lr + 1000 + (2000 - 500) / 2.0); // centred
        }
        // Rows 1-4 on the first page, 5-8 on the second, 9-10 on the third.
        const int expectedPage[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2};
        for (int i = 1; i <= 10; ++i) {
            const auto* cell = t.find(QStringLiteral("P%1").arg(i));
            QVERIFY(cell);
            QCOMPARE(cell->page, expectedPage[i - 1]);
            // Place of the row among the data rows of its page, from 0. Row 7 gives 2, so its text
            // stands at 1440 + 290 x 3 + 45 = 2355, the first 290 being the repeated heading.
            const int onPage = (i - 1) % 4;
            QCOMPARE(cell->y, tb + 290 * (onPage + 1) + 45);
            QCOMPARE(cell->x, lr + 1000 + 45); // left-aligned
            QVERIFY(!cell->bold);
            QCOMPARE(cell->fontName, QStringLiteral("Arial"));
            QCOMPARE(cell->fontSize, 9.0);
            const QString amount = QStringLiteral("%1.00").arg(i * 10);
            const auto* num = t.find(amount);
            // The table ends at 720 + 4500 = 5220. 10.00 is 500 wide and starts at 4675; 100.00 is
            // one character longer and starts at 4575, so the right edges line up.
            QCOMPARE(num->x, lr + 4500 - 45 - 100 * amount.size()); // right-aligned
        }
        // Every cell boxed: (1 heading + rows) x 3 columns.
        QCOMPARE(t.lines().size(), (3 + 10) * 3);
        // Boxes are recorded in drawing order, so the first one belongs to the first heading cell:
        // from 720, 1440 to 1720, 1730.
        const auto& first = t.lines().first();
        QVERIFY(first.box);
        QCOMPARE(first.x1, lr);
        QCOMPARE(first.y1, tb);
        QCOMPARE(first.x2, lr + 1000);
        QCOMPARE(first.y2, tb + 290);
    }

    void emptyGridPrintsItsHeadingsOnOnePage()
    {
        RecordingTarget t;
        t.setFixedMetrics(100, 200);
        // sample(0) has the heading row alone. The sheet still counts as one page, and no page
        // break follows it.
        QCOMPARE(drawGrid(sample(0), t, QSizeF(12240, 15840), 720, 1440).pages, 1);
        QVERIFY(t.find(QStringLiteral("Amount")));
        QCOMPARE(t.page(), 0);
    }

    void rowTallerThanThePageStillPrints()
    {
        RecordingTarget t;
        t.setFixedMetrics(100, 200);
        // Margins leave no room at all: one row a page, never an endless run.
        const GridPrintResult r = drawGrid(sample(3), t, QSizeF(12240, 2000), 720, 1000);
        // The height of 2000 less two margins of 1000 leaves 0, while the heading and a row take
        // 290 each. The three rows still come out, on pages 0, 1 and 2.
        QCOMPARE(r.pages, 3);
        QCOMPARE(t.find(QStringLiteral("P3"))->page, 2);
    }

    void wideColumnsShrinkToThePage()
    {
        RecordingTarget t;
        t.setFixedMetrics(100, 200);
        GridSnapshot s = sample(2);
        s.columns[1].width = 10000; // 12500 twips against 6000 across
        const GridPrintResult r = drawGrid(s, t, QSizeF(7440, 15840), 720, 1440);
        // The scale is 0.48, and the font shrinks with the columns, from 9 to 4.32 points.
        QCOMPARE(r.scale, 6000.0 / 12500.0);
        QCOMPARE(t.find(QStringLiteral("P1"))->fontSize, 9.0 * r.scale);
        // The rightmost edge of any box must fall exactly on the right margin, at 6720: the
        // shrunken table fills the width and does not run past it.
        double right = 0;
        for (const auto& l : t.lines())
            right = std::max(right, l.x2);
        QCOMPARE(right, 7440.0 - 720);
    }

    // A text longer than its column's design widens the column on the page:
    // no figure is cut.
    void longTextWidensItsColumn()
    {
        RecordingTarget t;
        t.setFixedMetrics(100, 200);
        GridSnapshot s = sample(1);
        s.setText(1, 0, QStringLiteral("ABCDEFGHIJKLMNOP")); // 1600 in a column of 1000
        drawGrid(s, t, QSizeF(12240, 15840), 720, 1440);
        const auto* cell = t.find(QStringLiteral("ABCDEFGHIJKLMNOP"));
        QVERIFY(cell);
        // Even with the wider column the table stays well inside the 10800 across, so nothing is
        // shrunk and the 1600 can be compared unscaled.
        QVERIFY(t.find(QStringLiteral("P1"))->x >= cell->x + 1600); // the next column starts after it
    }

    // The page takes the columns' designed widths, not the widths the screen
    // widened them to: a grid that fits its design prints at full size.
    void screenWidthsStayOffThePage()
    {
        RecordingTarget t;
        t.setFixedMetrics(100, 200);
        GridSnapshot s = sample(2);
        for (GridSnapshot::Column& c : s.columns) {
            // The design width has to be taken before the width is multiplied. Taken after it, the
            // designed total would be 18000 too and the table would be shrunk to a third.
            c.designWidth = c.width;
            c.width *= 4; // 18000 on the screen against 6000 across
        }
        const GridPrintResult r = drawGrid(s, t, QSizeF(7440, 15840), 720, 1440);
        QCOMPARE(r.scale, 1.0);
        // The second column starts after the designed 1000 of the first, not after its 4000 on the
        // screen.
        QCOMPARE(t.find(QStringLiteral("P1"))->x, 720 + 1000 + 45.0);
    }

    void sourceFromGrid()
    {
        Grid grid;
        setHeadings(grid, {QStringLiteral("Name"), QStringLiteral("Hidden"), QStringLiteral("Qty"), QStringLiteral("Place")});
        grid.addRow({QStringLiteral("Ravi"), QStringLiteral("x"), QStringLiteral("12.5"), QStringLiteral("Rajkot")});
        grid.addRow({QStringLiteral("Total"), QString(), QStringLiteral("12.5"), QString()});
        // Row 0 is the heading, so row 2 is the Total row.
        grid.gridModel()->setRowBold(2, true);
        grid.gridModel()->setAlignment(3, Qt::AlignRight);
        grid.setColHidden(1, true);
        grid.setColWidthTwips(0, 1500);

        const GridSnapshot s = GridSnapshot::of(grid);
        // The snapshot keeps the hidden column and only marks it, so column numbers stay the same
        // as in the grid; the column is left out when the page is drawn.
        QCOMPARE(s.columns.size(), 4);
        QVERIFY(s.columns[1].hidden);
        // The width is read back from the grid, not written as 1500, so the check holds whatever
        // the grid makes of the twips it was given.
        QCOMPARE(s.columns[0].width, double(grid.colWidthTwips(0)));
        QCOMPARE(s.fixedRows, 1);
        QCOMPARE(s.rowCount(), 3);
        QCOMPARE(s.rows[0].texts, (QStringList{"Name", "Hidden", "Qty", "Place"}));
        QCOMPARE(s.rows[1].texts, (QStringList{"Ravi", "x", "12.5", "Rajkot"}));
        QCOMPARE(s.shownAlignment(1, 0), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(s.shownAlignment(1, 2), Qt::Alignment(Qt::AlignRight)); // a number, general alignment
        QCOMPARE(s.shownAlignment(1, 3), Qt::Alignment(Qt::AlignRight)); // the column's own
        QCOMPARE(s.fontName, grid.font().family());

        // Printed: the shown columns in their order, the hidden one left out;
        // the all-bold total row in bold.
        RecordingTarget t;
        t.setFixedMetrics(100, 200);
        drawGrid(s, t, QSizeF(12240, 15840), 720, 1440);
        QVERIFY(!t.find(QStringLiteral("Hidden")) && !t.find(QStringLiteral("x")));
        const auto* name = t.find(QStringLiteral("Name"));
        const auto* qty = t.find(QStringLiteral("Qty"));
        const auto* place = t.find(QStringLiteral("Place"));
        QVERIFY(name && qty && place);
        QCOMPARE(name->x, 720 + (double(grid.colWidthTwips(0)) - 100 * 4) / 2); // centred in the first column
        // Qty follows directly on the first column: the hidden column between them takes no room
        // on the page.
        QCOMPARE(qty->x, 720 + double(grid.colWidthTwips(0)) + (double(grid.colWidthTwips(2)) - 300) / 2);
        QVERIFY(qty->x < place->x);
        const auto* amount = t.find(QStringLiteral("12.5"));
        // Both data rows hold 12.5 in this column, so the x is the same whichever of them is
        // found. The text is 400 wide and ends 45 before the column's edge.
        QCOMPARE(amount->x, 720 + double(grid.colWidthTwips(0) + grid.colWidthTwips(2)) - 45 - 400); // right
        QVERIFY(!t.find(QStringLiteral("Ravi"))->bold);
        QVERIFY(t.find(QStringLiteral("Total"))->bold);
        QCOMPARE(t.find(QStringLiteral("Ravi"))->fontName, grid.font().family());
    }

    // The window's Ok on the "PDF" printer: one file per press, turned as
    // chosen, and a message saying where each went.
    void printsToPdfEndToEnd()
    {
        Ui::ScriptedUi ui;
        QVERIFY(Printers::select(QStringLiteral("PDF")));
        Printers::setPdfOutputFile(QString());
        Grid grid;
        setHeadings(grid, {QStringLiteral("Vehicle"), QStringLiteral("Net")});
        for (int i = 0; i < 200; ++i)
            grid.addRow({QStringLiteral("GJ03-%1").arg(i), QString::number(1000 + i)});

        frmFlxGridPrint w;
        w.take({&grid});
        w.findChild<QRadioButton*>(QStringLiteral("optLandscape"))->setChecked(true);
        auto* ok = w.findChild<QPushButton*>(QStringLiteral("cmdOk"));
        ok->click();
        // Has to be read between the two presses, because the next job puts its own file name in
        // its place.
        const QString first = Printers::lastPdfFile();
        ok->click();
        const QString second = Printers::lastPdfFile();
        QVERIFY(!first.isEmpty());
        QVERIFY(first != second);
        QCOMPARE(ui.messages(), (QStringList{pdfWrittenText({first}), pdfWrittenText({second})}));
        for (const QString& path : {first, second}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The bytes are turned into text as Latin-1 below, one character to a byte, so the
            // binary parts of the file cannot upset the search.
            const QByteArray pdf = f.readAll();
            QVERIFY(pdf.startsWith("%PDF"));
            // 200 rows take more than one sheet, and the sheets lie on their side.
            const auto count = QRegularExpression(QStringLiteral("/Count (\\d+)")).match(QString::fromLatin1(pdf));
            QVERIFY(count.hasMatch());
            QVERIFY(count.captured(1).toInt() > 1);
            // The box gives the sheet's width and then its height, and the match takes the first
            // one in the file. An A4 sheet on its side is about 842 by 595.
            const auto box = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"))
                                 .match(QString::fromLatin1(pdf));
            QVERIFY(box.hasMatch());
            QVERIFY(box.captured(1).toDouble() > box.captured(2).toDouble());
        }
        // The printer is left as it was found.
        QCOMPARE(Printers::current().pageLayout().orientation(), QPageLayout::Portrait);
    }

    // A grid of many pages printed with Ok: while its pages are laid out
    // the window names the page and Ok waits; Cancel gives the job up at the
    // second page. Nothing is printed, the window stays and says so; Ok
    // again prints the grid.
    void cancelWhileLaidOutPrintsNothing()
    {
        Ui::ScriptedUi ui;
        QVERIFY(Printers::select(QStringLiteral("PDF")));
        Printers::setPdfOutputFile(QString());
        const auto pdfs = [this] { return QDir(m_home.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files); };
        // Tests that ran earlier leave their PDF files in the same folder, so the check is against
        // this list and not against an empty folder.
        const QStringList before = pdfs();
        Grid grid;
        setHeadings(grid, {QStringLiteral("Vehicle"), QStringLiteral("Net")});
        for (int i = 0; i < 400; ++i)
            grid.addRow({QStringLiteral("GJ03-%1").arg(i), QString::number(1000 + i)});

        frmFlxGridPrint w;
        w.take({&grid});
        qotest::WindowDriver d(&w);
        QVERIFY(d.show());
        QString step;
        {
            // The first function picks the moment by the text of the step, the second acts while
            // the job is held there. The block around it ends the hold, so the second print
            // further down runs through.
            const qotest::HoldWork hold(
                [](const QString& s, qint64) { return s == QStringLiteral("Printing: page 2"); },
                [&] {
                    step = w.findChild<QLabel*>(QStringLiteral("lblProgress"))->text();
                    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("cmdOk"))->isEnabled());
                    // This press happens inside the press of Ok below, which has not returned yet:
                    // the job must notice the cancel while it is still laying out pages.
                    QVERIFY(d.press("cmdCancel"));
                });
            QVERIFY(d.press("cmdOk"));
            // Without this the test could pass over a job that never reached its second page, and
            // the checks inside the hold would not have run.
            QVERIFY(hold.acted());
        }
        QCOMPARE(step, QStringLiteral("Printing: page 2"));
        QCOMPARE(ui.messages(), QStringList{printCancelledText()});
        // The first page was already laid out when Cancel came, and still not even a partial file
        // may be left behind.
        QCOMPARE(pdfs(), before);
        QVERIFY(w.isVisible());

        // Drops the message about the cancelled job, so that the single message counted below
        // belongs to the second print.
        ui.clear();
        QVERIFY(d.press("cmdOk"));
        QCOMPARE(pdfs().size(), before.size() + 1);
        QCOMPARE(ui.messages().size(), 1);
        // Given no files, pdfWrittenText yields just the opening of the message, so the check
        // needs no file name.
        QVERIFY(ui.messages().first().startsWith(pdfWrittenText({})));
    }

    void cancelledPrinterDialogPrintsNothing()
    {
        QVERIFY(Printers::select(QStringLiteral("PDF")));
        const QString out = m_home.filePath(QStringLiteral("dialog.pdf"));
        // With a fixed output name, whether the job printed can be told by whether this one file
        // exists.
        Printers::setPdfOutputFile(out);
        Grid grid;
        grid.setCols(1);
        grid.addRow({QStringLiteral("x")});
        GridPrintJob job;
        job.showDialog = true;

        Ui::ScriptedUi ui;
        // Rejected is the answer to a print dialog only; any other window gets -1.
        ui.onModal([](QWidget* w) {
            return qobject_cast<QPrintDialog*>(w) ? int(QDialog::Rejected) : -1;
        });
        // Cancelling the dialog is not a failure: the call returns true, and the missing file
        // shows that nothing was printed.
        QVERIFY(printGridOnPrinter(grid, job));
        QVERIFY(!QFile::exists(out));
        QCOMPARE(ui.last()->kind, Ui::Shown::Modal);
        QCOMPARE(ui.last()->text, QStringLiteral("PrintDialog"));

        ui.onModal([](QWidget*) { return int(QDialog::Accepted); });
        QVERIFY(printGridOnPrinter(grid, job));
        QVERIFY(QFile::exists(out));
        // The output name is shared by all jobs, so it is cleared here; otherwise a later print
        // would go to dialog.pdf as well.
        Printers::setPdfOutputFile(QString());
    }

private:
    // The folder and the PDF files in it are deleted together with the test object, so it lasts
    // for the whole run.
    QTemporaryDir m_home;
};

// Supplies main with the application object the widgets need. The moc file is included after it
// because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(tst_gridprint)
#include "tst_gridprint.moc"
