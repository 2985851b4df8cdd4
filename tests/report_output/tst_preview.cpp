// The preview window: page size at load, the opener's page sequence, turning
// pages, scrolling by bars and keys, and what Print and Close do.
#include "core/WindowRegistry.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"
#include "report_output/ReportOutputWindows.h"
#include "report_output/preview/PreviewPage.h"
#include "report_output/preview/frmWinPreview.h"
#include "report_output/print/PrintPrimitives.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {
// Width and height of a portrait A4 sheet in twips, 1440 to the inch. Handing it to setSheetSize
// keeps the expected sizes independent of whichever printer is current.
const QSizeF kA4(11906, 16838);

// Looks the control up by its object name, so renaming a control in the window breaks the tests
// that ask for it.
QPushButton* button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QLatin1String(name));
}
QScrollBar* bar(QWidget* w, const char* name)
{
    return w->findChild<QScrollBar*>(QLatin1String(name));
}

// A preview drawn with the given number of pages, each with its number on it.
frmWinPreview* drawn(int pages)
{
    // The caller takes the window over, either in a unique_ptr or in a QPointer when the window is
    // to delete itself on closing.
    auto* w = new frmWinPreview;
    w->setSheetSize(kA4);
    PreviewPage* page = w->PicPreview(0);
    for (int i = 0; i < pages; ++i) {
        // LoadNewPage takes the pointer by reference and moves it on to the page it adds, so the
        // PrintText below draws on the newest page. With pages = 3 it runs at i = 1 and i = 2. If
        // a page is refused, the window comes back with fewer pages than asked.
        if (i > 0 && !w->LoadNewPage(page))
            return w;
        PrintText(page, QStringLiteral("Page %1").arg(i + 1), 0, 0, 1000, 1000, QStringLiteral("Arial"), 12, false,
                  false, false, 0);
    }
    return w;
}

void flushDeletes()
{
    // A closed window is deleted through a deferred-delete event, which Qt keeps until an event
    // loop takes it. The tests run outside such a loop, so they deliver the event by hand before
    // checking that the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Each test builds its own window, sets the sheet or relies on the current printer, draws through
// the page pointer, and then works the real buttons, bars and keys. The print colour, the current
// printer and the window registry outlive a single test, so a test that depends on one sets it
// first.
class tst_preview : public QObject {
    Q_OBJECT
private slots:
    void pageSize_data();
    void pageSize();
    void pageSizeFromCurrentPrinter();
    void singlePage();
    void threePagesOpenOnLast();
    void loadNewPageNeedsTheLastPage();
    void pagesKeepTheirDrawingAndSettings();
    void turnedPagesLendTheirImages();
    void keys_data();
    void keys();
    void windowSeesKeysBeforeItsControls();
    void scrollCarriesOverPages();
    void printFromReportTellsTheOpener();
    void printFromSlipOnlyCloses();
    void escapeCloses();
    void formatFontWithoutItsWindow();
    void pagePixelsFollowTwips();
    void openerSequenceShownModally();
};

// Portrait takes 425 twips off the sheet's width: 11906 - 425 = 11481. Landscape swaps the sides,
// then takes 950 off the width and adds 950 to the height: 16838 - 950 = 15888 and 11906 + 950 =
// 12856. The vertical maximum is the page height less 7080, so 16838 gives 9758 and 12856 gives
// 5776. The horizontal one is the width less 11820, so 15888 gives 4068.
void tst_preview::pageSize_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<int>("vMax");
    QTest::addColumn<int>("hMax");
    QTest::newRow("A4 portrait") << false << QSizeF(11481, 16838) << 9758 << 0;
    QTest::newRow("A4 landscape") << true << QSizeF(15888, 12856) << 5776 << 4068;
}

void tst_preview::pageSize()
{
    QFETCH(bool, landscape);
    QFETCH(QSizeF, page);
    QFETCH(int, vMax);
    QFETCH(int, hMax);
    QCOMPARE(frmWinPreview::pageSizeFor(kA4, landscape), page);
    frmWinPreview w;
    // The orientation and the sheet are set before the page is first asked for, because its size
    // and the bars' ranges come from them.
    w.IsLandscape = landscape;
    w.setSheetSize(kA4);
    QCOMPARE(w.PicPreview(0)->pageSize(), page);
    QCOMPARE(bar(&w, "VS")->maximum(), vMax);
    // A page narrower than the bar leaves the horizontal bar at 0.
    QCOMPARE(bar(&w, "HS")->maximum(), hMax);
}

// With no setSheetSize call the window takes the sheet from the current printer. Paper code 9 is
// A4, so the results must equal the portrait row of pageSize.
void tst_preview::pageSizeFromCurrentPrinter()
{
    QVERIFY(Printers::select(QStringLiteral("PDF")));
    QVERIFY(Printers::setPaperCode(9));
    frmWinPreview w;
    QCOMPARE(w.PicPreview(0)->pageSize(), QSizeF(11481, 16838));
    QCOMPARE(bar(&w, "VS")->maximum(), 9758);
}

void tst_preview::singlePage()
{
    std::unique_ptr<frmWinPreview> w(drawn(1));
    QCOMPARE(w->pageCount(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Preview (Page 1 Of 1)"));
    QVERIFY(!button(w.get(), "cmdPrev")->isEnabled());
    QVERIFY(!button(w.get(), "cmdNext")->isEnabled());
    // An index past the last page gives null and does not add a page.
    QVERIFY(w->PicPreview(1) == nullptr);
}

void tst_preview::threePagesOpenOnLast()
{
    std::unique_ptr<frmWinPreview> w(drawn(3));
    // isVisible is true only when the window itself is shown, so the page checks below need this
    // call.
    w->show();
    QApplication::setActiveWindow(w.get());
    QCOMPARE(w->pageCount(), 3);
    // shownPage counts from 0 while the title counts from 1, so index 2 reads as Page 3. The page
    // added last is the one on show.
    QCOMPARE(w->shownPage(), 2);
    QCOMPARE(w->windowTitle(), QStringLiteral("Preview (Page 3 Of 3)"));
    auto* prev = button(w.get(), "cmdPrev");
    auto* next = button(w.get(), "cmdNext");
    QVERIFY(prev->isEnabled());
    QVERIFY(!next->isEnabled());
    QVERIFY(w->PicPreview(2)->isVisible());
    QVERIFY(!w->PicPreview(0)->isVisible());

    prev->click();
    QCOMPARE(w->windowTitle(), QStringLiteral("Preview (Page 2 Of 3)"));
    QVERIFY(prev->isEnabled() && next->isEnabled());
    QVERIFY(w->PicPreview(1)->isVisible());
    QVERIFY(!w->PicPreview(2)->isVisible());

    prev->click();
    QCOMPARE(w->windowTitle(), QStringLiteral("Preview (Page 1 Of 3)"));
    QVERIFY(!prev->isEnabled());
    QVERIFY(next->isEnabled());
    // The button just used is disabled on the first page, so the focus has to pass to the one that
    // still works. At the last page the same happens the other way round.
    QCOMPARE(w->focusWidget(), next);
    QVERIFY(w->PicPreview(0)->isVisible());

    next->click();
    next->click();
    QCOMPARE(w->windowTitle(), QStringLiteral("Preview (Page 3 Of 3)"));
    QVERIFY(!next->isEnabled());
    QCOMPARE(w->focusWidget(), prev);
}

// Pages can be added only behind the last one. A refused call returns false and leaves both the
// caller's pointer and the page count as they were.
void tst_preview::loadNewPageNeedsTheLastPage()
{
    std::unique_ptr<frmWinPreview> w(drawn(2));
    PreviewPage* first = w->PicPreview(0);
    PreviewPage* page = first;
    QVERIFY(!w->LoadNewPage(page));
    QCOMPARE(page, first);
    QCOMPARE(w->pageCount(), 2);
    PreviewPage* none = nullptr;
    QVERIFY(!w->LoadNewPage(none));
}

void tst_preview::pagesKeepTheirDrawingAndSettings()
{
    // Set before the window is built, so that its first page picks the colour up.
    setPrintForeColor(0x80000007);
    frmWinPreview w;
    w.setSheetSize(kA4);
    PreviewPage* page = w.PicPreview(0);
    QCOMPARE(page->foreColor(), 0x80000007u); // the print colour is the pages' fore colour
    // Back to 0 so that PrintText uses the page's own colour from here on and later tests start
    // without an override.
    setPrintForeColor(0);
    // Held as a copy. QImage shares its data until one side is painted on, so the drawing below
    // leaves this one empty.
    const QImage blank = page->image();
    PrintText(page, QStringLiteral("MINERAL DESPATCH"), 2, 11000, 0, 500, QStringLiteral("Courier New"), 14, true,
              false, false, 0);
    page->line(100, 1200, 11000, 1200);
    // A filled box and a picture in settings of their own, the page's own
    // set back after them.
    page->setForeColor(0x000000FF);
    page->setFillStyle(0);
    page->line(200, 1500, 900, 1900, true);
    QImage logo(12, 12, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    page->drawPicture(logo, 1200, 1500, 400, 400);
    page->setForeColor(0x80000007);
    page->setFillStyle(1);
    QVERIFY(page->image() != blank);
    const QImage firstDrawn = page->image();

    // Starts as the first page because LoadNewPage must be given the last page; afterwards it
    // points to the new one, while page still points to the first.
    PreviewPage* second = page;
    QVERIFY(w.LoadNewPage(second));
    QCOMPARE(second->index(), 1);
    QCOMPARE(second->pageSize(), page->pageSize());
    QCOMPARE(second->foreColor(), page->foreColor());
    QCOMPARE(second->fontName(), page->fontName());
    // The next page can take over the image of the page before it, so an image that was not wiped
    // would show here.
    QCOMPARE(second->image(), blank);        // a new page starts empty
    // The page turned past holds its drawing, not its image, and paints it
    // again pixel for pixel when it is looked at, its settings as they were.
    QVERIFY(!page->holdsImage());
    QVERIFY(second->holdsImage());
    // The repaint has to replay the changes of colour and fill style between the drawing steps as
    // well, or the filled box would come out differently. The two checks after it make sure that
    // the replay ends on the settings the page had.
    QCOMPARE(page->image(), firstDrawn);
    QCOMPARE(page->foreColor(), 0x80000007u);
    QCOMPARE(page->fillStyle(), 1);
    QCOMPARE(second->currentX(), 0.0);
    QCOMPARE(second->currentY(), 0.0);
}

void tst_preview::turnedPagesLendTheirImages()
{
    // A long preview takes no memory new to it for each page it turns: the
    // image of the page turned past is the next page's (the same image, its
    // serial number the high half of its cache key).
    frmWinPreview w;
    w.setSheetSize(kA4);
    PreviewPage* page = w.PicPreview(0);
    // Only the number is kept. Holding a copy of the image would make the next painting detach
    // into a new image with another serial number. The low half changes as the image is modified,
    // so the shift drops it.
    const qint64 first = page->image().cacheKey() >> 32;
    QVERIFY(w.LoadNewPage(page));
    QVERIFY(w.LoadNewPage(page));
    QCOMPARE(page->index(), 2);
    QCOMPARE(page->image().cacheKey() >> 32, first);
    QVERIFY(!w.PicPreview(0)->holdsImage());
}

// Page keys move by 3000 and stop at the ends: 8000 + 3000 passes 9758, so the bar goes to 9758.
// Arrow keys move by 100 and do nothing when the step would pass an end: 9708 + 100 = 9808 is too
// far, so the bar stays at 9708, and 50 - 100 leaves it at 50.
void tst_preview::keys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    // the vertical maximum of A4 portrait is 9758
    QTest::newRow("page down") << 1000 << int(Qt::Key_PageDown) << 4000;
    QTest::newRow("page down near the bottom goes to the end") << 8000 << int(Qt::Key_PageDown) << 9758;
    QTest::newRow("page up") << 5000 << int(Qt::Key_PageUp) << 2000;
    QTest::newRow("page up near the top goes to 0") << 2000 << int(Qt::Key_PageUp) << 0;
    QTest::newRow("down") << 1000 << int(Qt::Key_Down) << 1100;
    QTest::newRow("down 50 from the end does nothing") << 9708 << int(Qt::Key_Down) << 9708;
    QTest::newRow("up") << 1000 << int(Qt::Key_Up) << 900;
    QTest::newRow("up at 50 does nothing") << 50 << int(Qt::Key_Up) << 50;
}

void tst_preview::keys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    std::unique_ptr<frmWinPreview> w(drawn(1));
    auto* vs = bar(w.get(), "VS");
    vs->setValue(start);
    QTest::keyClick(w.get(), Qt::Key(key));
    QCOMPARE(vs->value(), expected);
    // The page moves opposite to the bar, so its top is the negated bar value.
    QCOMPARE(w->PicPreview(0)->topTwips(), -double(expected));
}

void tst_preview::windowSeesKeysBeforeItsControls()
{
    std::unique_ptr<frmWinPreview> w(drawn(2));
    w->IsLandscape = false;
    auto* vs = bar(w.get(), "VS");
    // The key goes to a button, which by itself would use an arrow to move the focus. The bar
    // moves only if the window gets the key first.
    QTest::keyClick(button(w.get(), "cmdPrev"), Qt::Key_Down);
    QCOMPARE(vs->value(), 100);
    QTest::keyClick(w->PicPreview(1), Qt::Key_PageDown);
    QCOMPARE(vs->value(), 3100);
    QCOMPARE(w->shownPage(), 1); // the keys scroll, they do not turn pages

    // the horizontal arrows move the horizontal bar (a landscape page is wide enough)
    frmWinPreview land;
    land.IsLandscape = true;
    land.setSheetSize(kA4);
    land.PicPreview(0);
    auto* hs = bar(&land, "HS");
    QTest::keyClick(&land, Qt::Key_Right);
    QCOMPARE(hs->value(), 100);
    QCOMPARE(land.PicPreview(0)->leftTwips(), -100.0);
    QTest::keyClick(&land, Qt::Key_Left);
    // The first Left brings the bar from 100 to 0; the second has no room for a step and must
    // leave it there.
    QTest::keyClick(&land, Qt::Key_Left);
    QCOMPARE(hs->value(), 0);
}

// Both pages follow the same bars, so a page turned to appears at the offset where the last one
// was left.
void tst_preview::scrollCarriesOverPages()
{
    std::unique_ptr<frmWinPreview> w(drawn(2));
    bar(w.get(), "VS")->setValue(2000);
    QCOMPARE(w->PicPreview(1)->topTwips(), -2000.0);
    button(w.get(), "cmdPrev")->click();
    QCOMPARE(w->PicPreview(0)->topTwips(), -2000.0);
    QCOMPARE(w->PicPreview(0)->leftTwips(), 0.0);
}

void tst_preview::printFromReportTellsTheOpener()
{
    QWidget opener;
    bool printAsked = false;
    QPointer<frmWinPreview> w = new frmWinPreview;
    w->FormName = &opener;
    // The callback writes to a local by reference, so that local has to outlive the window.
    w->PrintFromPreview = [&printAsked] { printAsked = true; };
    w->IsReport = true;
    w->Report = QStringLiteral("rptSaleRegister");
    w->ReportTitle = QStringLiteral("Sale Register");
    w->setSheetSize(kA4);
    w->PicPreview(0);
    // isHidden rather than isVisible, since this window is never shown and isVisible would be
    // false for each of its children.
    QVERIFY(!button(w, "cmdFormatFont")->isHidden());
    button(w, "cmdPrint")->click();
    QVERIFY(printAsked);
    flushDeletes();
    QVERIFY(w.isNull()); // a closed preview is gone; the next opener starts afresh
}

// The opener and the callback are set just as for a report; only IsReport is left out, so that
// flag alone decides whether Print calls back.
void tst_preview::printFromSlipOnlyCloses()
{
    QWidget opener;
    int printAsked = 0;
    QPointer<frmWinPreview> w = new frmWinPreview;
    w->FormName = &opener;
    w->PrintFromPreview = [&printAsked] { ++printAsked; };
    w->setSheetSize(kA4);
    w->PicPreview(0);
    QVERIFY(button(w, "cmdFormatFont")->isHidden());
    button(w, "cmdPrint")->click();
    QCOMPARE(printAsked, 0);
    flushDeletes();
    QVERIFY(w.isNull());

    // the same for a report preview closed with Close
    QPointer<frmWinPreview> r = new frmWinPreview;
    r->FormName = &opener;
    r->PrintFromPreview = [&printAsked] { ++printAsked; };
    r->IsReport = true;
    r->PicPreview(0);
    button(r, "cmdClose")->click();
    QCOMPARE(printAsked, 0);
    flushDeletes();
    QVERIFY(r.isNull());
}

void tst_preview::escapeCloses()
{
    QPointer<frmWinPreview> w = drawn(1);
    w->show();
    QTest::keyClick(w.data(), Qt::Key_Escape);
    flushDeletes();
    QVERIFY(w.isNull());
}

void tst_preview::pagePixelsFollowTwips()
{
    // A 96-dpi page: 15 twips to the pixel.
    frmWinPreview w;
    w.setSheetSize(kA4);
    PreviewPage* page = w.PicPreview(0);
    if (page->dpi() != 96)
        QSKIP("the page follows the screen's resolution, which is not 96 dpi here");
    // In pixels this is a line from (96, 96) to (192, 96), as 1440 / 15 = 96 and 2880 / 15 = 192.
    // The points tested are its start, its middle, one 6 pixels above it, one before it and one
    // past it.
    page->line(1440, 1440, 2880, 1440);
    // A reference, not a copy, so the text printed further down can be read through it too.
    const QImage& img = page->image();
    const QRgb white = qRgb(255, 255, 255);
    QVERIFY(img.pixel(96, 96) != white);
    QVERIFY(img.pixel(144, 96) != white);
    QVERIFY(img.pixel(150, 90) == white);
    QVERIFY(img.pixel(80, 96) == white);
    QVERIFY(img.pixel(200, 96) == white);

    // a text placed 100 twips right of x = 1400 starts at pixel 100
    PrintText(page, QStringLiteral("MMMM"), 0, 0, 1400, 2880, QStringLiteral("Arial"), 12, true, false, false, 0);
    // Starts at the full width, so the check fails if no dark pixel is found. The rows scanned
    // begin at 2880 / 15 = 192, well below the line, and (1400 + 100) / 15 = 100 is the expected
    // column, with a little room for the glyph's own margin and smoothing.
    int leftmost = img.width();
    for (int y = 192; y < 230; ++y)
        for (int x = 0; x < 200; ++x)
            if (qGray(img.pixel(x, y)) < 128)
                leftmost = qMin(leftmost, x);
    QVERIFY2(leftmost >= 99 && leftmost <= 103, qPrintable(QString::number(leftmost)));
}

void tst_preview::formatFontWithoutItsWindow()
{
    // With an empty registry the font window cannot be created, so the click must end in the
    // message and leave the pages alone.
    WindowRegistry::clear();
    Ui::ScriptedUi ui;
    std::unique_ptr<frmWinPreview> w(drawn(1));
    w->IsReport = true;
    button(w.get(), "cmdFormatFont")->click();
    QCOMPARE(ui.messages(), QStringList{WindowRegistry::notAvailableText()});
    QCOMPARE(w->pageCount(), 1);
}

void tst_preview::openerSequenceShownModally()
{
    WindowRegistry::clear();
    registerReportOutputWindows();
    QVERIFY(WindowRegistry::isRegistered(QStringLiteral("frmWinPreview")));
    Ui::ScriptedUi ui;
    QWidget opener;
    auto* w = qobject_cast<frmWinPreview*>(WindowRegistry::create(QStringLiteral("frmWinPreview"), nullptr));
    QVERIFY(w);
    QPointer<frmWinPreview> guard(w);
    w->FormName = &opener;
    w->setSheetSize(kA4);
    PreviewPage* page = w->PicPreview(0);
    // An empty font name and a size of 0 keep the font the page already has.
    PrintText(page, QStringLiteral("one"), 0, 0, 0, 0, QString(), 0, false, false, false, 0);
    QVERIFY(w->LoadNewPage(page));
    PrintText(page, QStringLiteral("two"), 0, 0, 0, 0, QString(), 0, false, false, false, 0);
    QString seen;
    // Runs in place of the modal loop, so the window is read and closed while it counts as shown;
    // without it nobody would press Close.
    ui.onModal([&seen](QWidget* shown) {
        seen = shown->windowTitle();
        button(shown, "cmdClose")->click();
        return 0;
    });
    Ui::showModal(w);
    QCOMPARE(seen, QStringLiteral("Preview (Page 2 Of 2)"));
    flushDeletes();
    QVERIFY(guard.isNull());
}

QTEST_MAIN(tst_preview)
#include "tst_preview.moc"
