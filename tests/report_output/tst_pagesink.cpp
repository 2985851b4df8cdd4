// Paged output: the drawing vocabulary (text in a style, rule, box), the page
// sinks (recording, printer, preview) and the print run over them (checks,
// copies, preview, failure).
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/preview/PreviewPage.h"
#include "report_output/preview/PreviewSink.h"
#include "report_output/preview/frmWinPreview.h"
#include "report_output/print/PageDraw.h"
#include "report_output/print/PageSink.h"
#include "report_output/print/PrintRun.h"

#include <QFile>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace report_output;

namespace {
// Each page gets its number at the top.
DrawPages numberedPages(int pages, int* calls = nullptr)
{
    // The counter is held by pointer, so it must outlive every call of the returned drawing; the
    // page count is copied in.
    return [pages, calls](PageSink& sink, QString*) {
        // Counts drawings, not pages: a run of two copies with two pages each adds 2.
        if (calls)
            ++*calls;
        for (int p = 1; p <= pages; ++p) {
            // A sink starts with its first page open, so three pages take two newPage calls. A
            // refused page ends the drawing with false, which a run treats as a failure.
            if (p > 1 && !sink.newPage())
                return false;
            // The page is asked of the sink anew on each turn, so the text goes to the page that
            // newPage has just opened.
            drawText(*sink.page(), 0, 720, QStringLiteral("Page %1").arg(p));
        }
        return true;
    };
}
} // namespace

// Qt Test runs the slots in the order they are declared, and a slot ending in _data supplies the
// rows of its namesake. Printer choice, paper, PDF path and print colour are global, so what one
// test leaves set reaches the next unless it is put back.
class tst_pagesink : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. Paper code 9 gives the portrait page of 11906 by 16838 twips
    // that the sink tests compare against, and the PDF printer lets jobs be checked as files.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        AppEnv::setHome(m_home.path());
        QVERIFY(Printers::select(Printers::pdfName()));
        QVERIFY(Printers::setPaperCode(9));
    }
    // Qt Test calls this after every test and every data row, even a failed one. It puts back only
    // the print colour and the PDF path; a test that changes the paper has to see to that itself.
    void cleanup()
    {
        setPrintForeColor(0);
        Printers::setPdfOutputFile(QString());
    }

    void textInAStyle_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<double>("x");
        // 500 for x plus the inset of 100. Only left alignment has this inset; the other two rows
        // are worked out from the bare width.
        QTest::newRow("left: 100 right of x") << int(TextAlign::Left) << 600.0;
        // Eight letters at 100 each are 800 wide, which leaves 1200 of the 2000; half of that puts
        // the text at 1100.
        QTest::newRow("centred in the width") << int(TextAlign::Centre) << 500.0 + (2000 - 800) / 2.0;
        // The text ends at 2500, so it starts at 1700.
        QTest::newRow("right to the width's end") << int(TextAlign::Right) << 500.0 + 2000 - 800;
    }
    void textInAStyle()
    {
        QFETCH(int, align);
        QFETCH(double, x);
        RecordingTarget t;
        t.setFixedMetrics(100, 240);
        const TextStyle style{.font = QStringLiteral("Arial"), .size = 12, .bold = true, .color = 0x0000FF};
        const double next = drawText(t, 500, 1000, QStringLiteral("ABCDEFGH"), style.aligned(TextAlign(align)), 2000);
        // The return value is the y for the next line: 1000 plus the fixed text height of 240.
        QCOMPARE(next, 1240.0);
        const auto* text = t.find(QStringLiteral("ABCDEFGH"));
        QVERIFY(text);
        QCOMPARE(text->x, x);
        QCOMPARE(text->y, 1000.0);
        QCOMPARE(text->fontName, QStringLiteral("Arial"));
        QCOMPARE(text->fontSize, 12.0);
        QVERIFY(text->bold && !text->italic);
        QCOMPARE(text->color, 0x0000FFu);
        QCOMPARE(t.foreColor(), 0u); // a real colour is put back
        // A style without font or size keeps the page's.
        drawText(t, 0, 0, QStringLiteral("plain"), TextStyle{});
        // Arial is still the page's font from the first drawing, so an empty font name leaves it
        // alone. Bold is different: it comes from the style each time and does not carry over.
        QCOMPARE(t.find(QStringLiteral("plain"))->fontName, QStringLiteral("Arial"));
        QVERIFY(!t.find(QStringLiteral("plain"))->bold);
    }

    // A text in a box of 3000 twips from x 1000, its lines measured in their
    // own font on the recording target (1 pixel a twip).
    void textInABox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("align");
        // Height 0 sets no lower limit and yields a single line, which is shrunk or cut to fit the
        // width; a height of 500 leaves room for two lines.
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<QString>("joint"); // how the lines make the text again
        const QString longName = QStringLiteral("SHREE GANESH INFRASTRUCTURE AND ROADS");
        QTest::newRow("fits: as drawText") << QStringLiteral("20 MM") << int(TextAlign::Left) << 0.0 << 1 << false
                                           << QString();
        QTest::newRow("one line: smaller type") << QStringLiteral("SHREE GANESH INFRA PROJECTS")
                                                << int(TextAlign::Left) << 0.0 << 1 << true << QString();
        // The blank at which a line wraps is not drawn, so joining the lines needs one put back. A
        // word broken in the middle loses nothing.
        QTest::newRow("two lines: wrapped at blanks")
            << QStringLiteral("GANESH ROAD WORKS KAMREJ SURAT GUJ") << int(TextAlign::Left) << 500.0 << 2 << false
            << QStringLiteral(" ");
        QTest::newRow("right-aligned ends at the edge") << QStringLiteral("1234567890.000") << int(TextAlign::Right)
                                                        << 0.0 << 1 << false << QString();
        QTest::newRow("a word longer than the box is broken")
            << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") << int(TextAlign::Left)
            << 500.0 << 2 << true << QString();
        // The name and its blank are 38 characters, so six of them make 228. That is above the 200
        // by which the test picks the rows that end in dots.
        QTest::newRow("far too long ends in dots")
            << (longName + QLatin1Char(' ')).repeated(6) << int(TextAlign::Left) << 0.0 << 1 << true << QString();
    }
    void textInABox()
    {
        QFETCH(QString, text);
        QFETCH(int, align);
        QFETCH(double, height);
        QFETCH(int, lines);
        QFETCH(bool, smaller);
        QFETCH(QString, joint);
        RecordingTarget t;
        const TextStyle style{.font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = TextAlign(align)};
        const QRectF box(1000, 500, 3000, height);
        const double bottom = drawTextIn(t, box, text, style);
        QStringList drawn;
        // Follows the top of the next expected line, starting at the top of the box.
        double y = box.top();
        for (const auto& line : t.texts()) {
            drawn << line.text;
            // Widths and heights depend on the type size, so the target is set to the size the
            // line was drawn in before it is measured.
            t.setFontSize(line.fontSize);
            QVERIFY(qAbs(line.y - y) < 0.5);
            y += t.textHeight();
            const double w = t.textWidth(line.text);
            // The half twip allows for rounding. A left-aligned line also has to keep the inset of
            // 100 from the edge of the box.
            QVERIFY2(line.x >= box.left() + (align == int(TextAlign::Left) ? 100 : 0) - 0.5, qPrintable(line.text));
            QVERIFY2(line.x + w <= box.right() + 0.5, qPrintable(line.text));
            if (align == int(TextAlign::Right))
                QVERIFY(qAbs(line.x + w - box.right()) < 0.5);
            QCOMPARE(line.fontSize < 9, smaller);
            // Type is shrunk no further than size 6; a text still too wide at that point is cut
            // and given dots.
            QVERIFY(line.fontSize >= 6);
        }
        QCOMPARE(drawn.size(), lines);
        // The returned bottom is the top of the box plus the heights of the lines drawn, not the
        // bottom of the box, so a caller can go on right below the text.
        QVERIFY(qAbs(bottom - y) < 0.5);
        QVERIFY(height == 0 || bottom <= box.bottom());
        if (text.size() > 200)
            QVERIFY2(drawn.first().endsWith(QLatin1String("...")), qPrintable(drawn.first()));
        else
            QCOMPARE(drawn.join(joint), text);
    }

    // A direction control in a text (an override typed into a master) would
    // turn the text round on paper: every text is drawn as typed.
    void directionControlsAreNotDrawn_data()
    {
        QTest::addColumn<int>("control");
        // The Unicode embeddings and overrides, the isolates, and the three direction marks. The
        // hex code names the row, padded to four digits, so a failure shows which control got
        // through.
        for (int c : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0x200E, 0x200F, 0x061C})
            QTest::newRow(qPrintable(QStringLiteral("U+%1").arg(c, 4, 16, QLatin1Char('0')))) << c;
    }
    void directionControlsAreNotDrawn()
    {
        QFETCH(int, control);
        const QString typed = QStringLiteral("SHREE ") + QChar(control) + QStringLiteral("BUILDERS 12");
        RecordingTarget t;
        t.setFixedMetrics(100, 200);
        // Three ways to put text on a page are tried in turn: drawText, drawTextIn and the
        // target's own print. Each has to drop the control.
        drawText(t, 0, 0, typed, TextStyle{}.rightIn(), 3000);
        drawTextIn(t, QRectF(0, 400, 5000, 0), typed);
        t.print(typed);
        QCOMPARE(t.texts().size(), 3);
        for (const auto& text : t.texts())
            QCOMPARE(text.text, QStringLiteral("SHREE BUILDERS 12"));
        // The 17 visible characters take 1700, so the text starts at 1300. Measured with the
        // control it would be 18 characters and start at 1200, short of the right edge.
        QCOMPARE(t.texts().first().x, 3000.0 - 17 * 100); // measured without the control
    }

    void printColourWinsOverTheStyle()
    {
        // The print colour is global and overrides the colour of any style while it is set;
        // cleanup sets it back to 0, with which styles show their own colours again.
        setPrintForeColor(0x80000007);
        RecordingTarget t;
        drawText(t, 0, 0, QStringLiteral("black"), TextStyle{.color = 0x0000FF});
        QCOMPARE(t.find(QStringLiteral("black"))->color, 0x80000007u);
    }

    void ruleAndBoxPutThePageBack()
    {
        RecordingTarget t;
        t.setForeColor(0x00FF0000);
        t.setDrawWidth(1);
        drawRule(t, 100, 200, 5000, 200, {3, 0x000000FF});
        // A rule without a pen takes the page's colour. Coming right after the wide red one, it
        // also shows that the first rule's pen did not stay on the page.
        drawRule(t, 100, 300, 5000, 300);
        drawBox(t, QRectF(100, 400, 1000, 500), {}, true);
        drawBox(t, QRectF(100, 1000, 1000, 500));
        QCOMPARE(t.lines().size(), 4);
        QCOMPARE(t.lines()[0].color, 0x000000FFu);
        QCOMPARE(t.lines()[0].width, 3);
        QCOMPARE(t.lines()[1].color, 0x00FF0000u); // the page's colour
        QCOMPARE(t.lines()[1].width, 1);
        QVERIFY(t.lines()[2].box);
        // The box is given as corner and size but recorded as two corners: 100 + 1000 and 400 +
        // 500.
        QCOMPARE(t.lines()[2].x2, 1100.0);
        QCOMPARE(t.lines()[2].y2, 900.0);
        QCOMPARE(t.foreColor(), 0x00FF0000u);
        QCOMPARE(t.drawWidth(), 1);
        QCOMPARE(t.fillStyle(), 1);
    }

    void recordingSinkTurnsPages()
    {
        RecordingTarget t;
        RecordingSink sink(t, QSizeF(11906, 16838));
        QCOMPARE(sink.pageCount(), 1);
        QVERIFY(numberedPages(3)(sink, nullptr));
        QCOMPARE(sink.pageCount(), 3);
        // The target numbers its pages from 0 while the sink counts them, so the third page is 2
        // here.
        QCOMPARE(t.page(), 2);
        QCOMPARE(t.find(QStringLiteral("Page 3"))->page, 2);
        QCOMPARE(sink.pageSize(), QSizeF(11906, 16838));
        QVERIFY(sink.finish());
        QCOMPARE(t.endedDocuments(), 1);
    }

    void printerSinkEndsOrDropsItsJob()
    {
        const QString out = m_home.filePath(QStringLiteral("sink.pdf"));
        Printers::setPdfOutputFile(out);
        {
            // The inner block destroys the sink before the file is opened for reading.
            PrinterSink sink;
            QCOMPARE(sink.pageSize(), QSizeF(11906, 16838));
            QVERIFY(numberedPages(2)(sink, nullptr));
            QVERIFY(sink.finish());
            QVERIFY2(sink.error().isEmpty(), qPrintable(sink.error()));
            QCOMPARE(sink.pdfFile(), out);
        }
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        f.close();
        // The first job's file must go, as the second job writes to the same path and the last
        // check would otherwise find the old file.
        QVERIFY(QFile::remove(out));
        {
            PrinterSink sink;
            drawText(*sink.page(), 0, 0, QStringLiteral("given up"));
            // Giving up the job leaves no file behind, although something was already drawn on the
            // page.
            sink.abort();
        }
        QVERIFY(!QFile::exists(out));
    }

    void runStopsOnAPrinterNotInstalled()
    {
        Ui::ScriptedUi ui;
        int calls = 0;
        PrintRun run;
        run.printer = QStringLiteral("No Such Printer");
        run.noPrinterText = QStringLiteral("Select Valid Printer. Or No Printer is Installed");
        QString error;
        QCOMPARE(runPrint(run, numberedPages(1, &calls), &error), PrintRunResult::Stopped);
        // The printer is checked before the drawing is called, so nothing is drawn for a printer
        // that is missing, and the current printer stays selected.
        QCOMPARE(calls, 0);
        QCOMPARE(error, run.noPrinterText);
        QCOMPARE(ui.messages(), QStringList{run.noPrinterText});
        QCOMPARE(ui.last()->title, QStringLiteral("Print Error"));
        QCOMPARE(Printers::currentName(), Printers::pdfName());
    }

    void runPrintsEachCopyAsItsOwnJob()
    {
        Ui::ScriptedUi ui;
        int calls = 0;
        QSizeF drawnOn;
        PrintRun run;
        run.printer = Printers::pdfName();
        run.copies = 2;
        run.orientation = 2;
        run.docName = QStringLiteral("Sale Register");
        QStringList files;
        QString docName;
        const auto draw = [&](PageSink& sink, QString* why) {
            drawnOn = sink.pageSize();
            // Name and page size are read while drawing because the run puts the printer's own
            // settings back when it ends.
            docName = Printers::current().docName();
            const bool ok = numberedPages(2, &calls)(sink, why);
            // The cast holds only because this run goes to a printer; a preview run hands the
            // drawing another kind of sink.
            files << static_cast<PrinterSink&>(sink).pdfFile();
            return ok;
        };
        QCOMPARE(runPrint(run, draw), PrintRunResult::Done);
        QCOMPARE(calls, 2);
        QCOMPARE(drawnOn, QSizeF(16838, 11906)); // turned for the run
        QCOMPARE(docName, QStringLiteral("Sale Register"));
        QCOMPARE(files.size(), 2);
        // No PDF path is set in this test, so the run has to find a separate file name for each
        // copy.
        QVERIFY(files[0] != files[1]);
        for (const QString& file : files)
            QVERIFY(QFile::exists(file));
        // one message names where both copies went
        QCOMPARE(ui.messages(), QStringList{pdfWrittenText(files)});
        // and turned back after it
        QCOMPARE(Printers::current().pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(Printers::current().docName(), QString());

        // Zero copies is no error: the run reports Done without calling the drawing, and the
        // counter stays at 2 from the run before.
        run.copies = 0;
        QCOMPARE(runPrint(run, numberedPages(1, &calls)), PrintRunResult::Done);
        QCOMPARE(calls, 2);
    }

    void failedDrawingGivesTheJobUp()
    {
        Ui::ScriptedUi ui;
        const QString out = m_home.filePath(QStringLiteral("failed.pdf"));
        Printers::setPdfOutputFile(out);
        PrintRun run;
        run.failureText = QStringLiteral("The slip could not be printed.");
        const auto draw = [](PageSink& sink, QString* why) {
            drawText(*sink.page(), 0, 0, QStringLiteral("half a slip"));
            *why = QStringLiteral("The record is gone.");
            return false;
        };
        QString error;
        QCOMPARE(runPrint(run, draw, &error), PrintRunResult::Failed);
        // The run's own text comes first and the reason given by the drawing follows on a new
        // line. The caller gets the same string that the user is shown.
        QCOMPARE(error, QStringLiteral("The slip could not be printed.\nThe record is gone."));
        QCOMPARE(ui.messages(), QStringList{error});
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QVERIFY(!QFile::exists(out));
    }

    void runShowsThePreview()
    {
        Ui::ScriptedUi ui;
        QString caption;
        QPointer<QWidget> shown;
        bool formatFont = false;
        // The handler is called while the preview is open, the only time its caption and buttons
        // can be read, since the window is destroyed before runPrint returns.
        ui.onModal([&](QWidget* w) {
            shown = w;
            caption = w->windowTitle();
            // isHidden tells whether the button itself was hidden, whatever the state of the
            // windows around it.
            formatFont = !w->findChild<QWidget*>(QStringLiteral("cmdFormatFont"))->isHidden();
            return 0;
        });
        QWidget opener;
        PrintRun run;
        run.to = PrintRun::To::Preview;
        run.paperCode = 11; // A5: the preview's pages take its size
        run.preview.opener = &opener;
        run.preview.isReport = true;
        run.preview.report = QStringLiteral("rptSaleRegister");
        QSizeF page;
        const auto draw = [&](PageSink& sink, QString* why) {
            page = sink.pageSize();
            return numberedPages(2)(sink, why);
        };
        QCOMPARE(runPrint(run, draw), PrintRunResult::Done);
        QCOMPARE(caption, QStringLiteral("Preview (Page 2 Of 2)"));
        QVERIFY(formatFont);
        QCOMPARE(page, frmWinPreview::pageSizeFor(QSizeF(8391, 11906), false));
        QVERIFY(shown.isNull()); // the window is gone after it closed
        // Unlike the orientation, the paper chosen for a run stays selected afterwards.
        QCOMPARE(Printers::paperCode(), 11);
        QVERIFY(Printers::setPaperCode(9));

        // A failed drawing shows no preview.
        ui.clear();
        const auto fail = [](PageSink&, QString*) { return false; };
        QCOMPARE(runPrint(run, fail), PrintRunResult::Failed);
        // The record was cleared before this run, so the single entry is the failure message and
        // no preview window was opened.
        QCOMPARE(ui.shown().size(), size_t(1));
        QCOMPARE(ui.last()->kind, Ui::Shown::Message);
    }

private:
    // The folder is deleted with the test object, and the PDF files written into it go too.
    QTemporaryDir m_home;
};

QTEST_MAIN(tst_pagesink)
#include "tst_pagesink.moc"
