// How the push button draws: colour arithmetic, outlines, face fills, rings,
// caption and picture, checked on the drawn pixels.
#include "platform/Colors.h"
#include "platform/xpbutton/XPButton.h"
#include "platform/xpbutton/XPButtonColors.h"
#include "platform/xpbutton/XPButtonGeometry.h"

#include <QTest>

using namespace XPButtonColors;
namespace Geo = XPButtonGeometry;

namespace {

// Each channel is 160. Adding 48 gives 208 for red and green, while blue moves by a share of its
// own value, 160 x 48 / 192 = 40, and ends at 200.
constexpr quint32 kGreyFace = 0x00A0A0A0; // light face F = (208, 208, 200)

QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }
// These colour constants keep red in the low byte, the reverse of QRgb: 0x00733C00 is (0, 60,
// 115). An expected colour held in that form must go through here before it is compared with a
// pixel.
QRgb ole(quint32 c) { return Colors::fromOleColor(c).rgb(); }

// A button of the given size in a hidden host window.
struct Fixture {
    // The host is the button's parent and deletes it, so b is a plain pointer that must not be
    // deleted or used after the fixture.
    QWidget host;
    XPButton* b;
    explicit Fixture(QSize size, const QString& caption = QString())
    {
        host.resize(300, 200);
        b = new XPButton(QString(), &host);
        b->setGeometry(QRect(QPoint(0, 0), size));
        b->setCaption(caption);
    }
    // grab() paints the button even while the host is hidden. Format_RGB32 pixels read back with
    // full alpha, as qRgb() builds them, so the tests can compare for equality without a
    // tolerance.
    QImage image() const { return b->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The areas separate the treatments that disabledPictureInGrey checks: black turns grey on a
// disabled button, white then gives way to the face, and magenta gives way in both states. The
// square covers x and y from 4 to 9, the bar x from 2 to 13.
QImage pictureWithBlackSquare()
{
    // magenta (transparent) ground, a black square, a white bar
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 255));
    for (int y = 4; y < 10; ++y)
        for (int x = 4; x < 10; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    for (int x = 2; x < 14; ++x)
        img.setPixel(x, 12, qRgb(255, 255, 255));
    return img;
}

} // namespace

// The first tests pin down the colour and geometry helpers with literal values. The drawing tests
// then grab a real button and compare single pixels, in part with colours computed by those same
// helpers, so a helper failure should be looked at first. Each test builds its own Fixture, and
// nothing but the cursor position is shared between them.
class tst_XPButtonDraw : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test function and again before each data row, so a cursor that
    // one test moved cannot bring up the hover look in the next.
    void init() { QCursor::setPos(QPoint(799, 799)); } // no button under the cursor

    void systemColours()
    {
        QCOMPARE(Colors::fromOleColor(0x00733C00), QColor(0, 60, 115));
        QCOMPARE(Colors::fromOleColor(Colors::ButtonFace), QColor(240, 240, 240));
        QCOMPARE(Colors::fromOleColor(Colors::ButtonText), QColor(0, 0, 0));
        QCOMPARE(Colors::translateSysColor(0x800000FF), quint32(0)); // unknown index
        // The way back from QColor: 107, 130 and 239 are 6B, 82 and EF, with red ending in the low
        // byte.
        QCOMPARE(Colors::toOleColor(QColor(107, 130, 239)), quint32(0x00EF826B));
    }

    void offsetColour_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("proportionalBlue");
        QTest::addColumn<bool>("avoidExtremes");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<quint32>("expected");
        // The last column is in the same byte order as the input, blue first when read as hex: C8
        // is blue 200, D0 is green and red 208.
        QTest::newRow("light face") << kGreyFace << 48 << true << false << false << quint32(0x00C8D0D0);
        QTest::newRow("blue truncated toward zero") << quint32(0x00C8D0D0) << -24 << true << false << false
                                                    << quint32(0x00AFB8B8); // 200 - 4800/192 = 175
        // Without the proportional step blue drops by the full 24, 200 - 24 = 176 (B0), where the
        // row above takes off 25.
        QTest::newRow("plain blue") << quint32(0x00C8D0D0) << -24 << false << false << false << quint32(0x00B0B8B8);
        // 240 + 48 would be 288, so each channel stops at 255 instead of wrapping into its
        // neighbour.
        QTest::newRow("clamped") << quint32(0x00F0F0F0) << 48 << true << false << false << quint32(0x00FFFFFF);
        // A system colour is resolved before the arithmetic: the button face is 240 per channel,
        // and 240 - 40 = 200 (C8).
        QTest::newRow("system colour") << quint32(Colors::ButtonFace) << -40 << false << false << false
                                       << quint32(0x00C8C8C8);
        // With a delta of 0 the inversion stands alone: 255 less each channel turns 10, 20, 30
        // into EF, DF, CF.
        QTest::newRow("inverted") << quint32(0x00102030) << 0 << false << false << true << quint32(0x00EFDFCF);
        // 248 + 10 passes 255 and would come out white, so the light grey EE stands in for it.
        QTest::newRow("white avoided") << quint32(0x00F8F8F8) << 10 << false << true << false
                                       << quint32(0x00EEEEEE);
        QTest::newRow("black avoided, zero delta") << quint32(0) << 0 << false << true << false
                                                   << quint32(0x00404040);
    }
    void offsetColour()
    {
        QFETCH(quint32, color);
        QFETCH(int, delta);
        QFETCH(bool, proportionalBlue);
        QFETCH(bool, avoidExtremes);
        QFETCH(bool, invert);
        QFETCH(quint32, expected);
        QCOMPARE(offsetColor(color, delta, proportionalBlue, avoidExtremes, invert), expected);
    }

    void gradientColours()
    {
        // The steps are spread over count - 1 intervals so that both ends are hit exactly: 255 / 3
        // = 85 gives 00, 55, AA, FF.
        QCOMPARE(makeGradientColors(4, 0x00000000, 0x000000FF),
                 (std::vector<quint32>{0x00000000, 0x00000055, 0x000000AA, 0x000000FF}));
        const auto down = makeGradientColors(75, 0x00A0D0D0, 0x00302030);
        QCOMPARE(down.front(), quint32(0x00A0D0D0));
        QCOMPARE(down.back(), quint32(0x00302030));
        // A single entry has no interval to divide by; the start colour comes back, and a count of
        // 0 gives an empty list.
        QCOMPARE(makeGradientColors(1, 0x00123456, 0x00FFFFFF), std::vector<quint32>{0x00123456});
        QVERIFY(makeGradientColors(0, 0, 0).empty());
    }

    void linesStopBeforeTheirEnd()
    {
        // The end point is left out, so the pixel count equals the number of steps: from y 5 to y
        // 2 there are three, and a line from a point to itself has none.
        QCOMPARE(Geo::linePixels(QPoint(2, 5), QPoint(2, 2)),
                 (std::vector<QPoint>{QPoint(2, 5), QPoint(2, 4), QPoint(2, 3)}));
        QCOMPARE(Geo::linePixels(QPoint(4, 2), QPoint(1, 5)).size(), size_t(3));
        QVERIFY(Geo::linePixels(QPoint(1, 1), QPoint(1, 1)).empty());
    }

    void cornerTriangleIsThreePixels()
    {
        // Corners (0, 0), (2, 0) and (0, 2) cover two pixels in row 0 and one in row 1. The mask
        // in rectangleAt75x23 lacks this same pattern at its top left corner, and its mirror
        // images at the others.
        const QRegion r = Geo::polygonRegion(QPolygon({QPoint(0, 0), QPoint(2, 0), QPoint(0, 2)}));
        QCOMPARE(r, QRegion(0, 0, 2, 1) + QRegion(0, 1, 1, 1));
    }

    void rectangleAt75x23()
    {
        Fixture f(QSize(75, 23));
        f.b->setBackColor(kGreyFace);
        const QImage img = f.image();
        const QRgb border = rgb(0, 60, 115);
        // The middles of the four sides, then the four pixels one step in from each corner, which
        // close the outline where the corners are cut off.
        for (const QPoint p : {QPoint(0, 11), QPoint(74, 11), QPoint(37, 0), QPoint(37, 22), QPoint(1, 1),
                               QPoint(73, 1), QPoint(1, 21), QPoint(73, 21)})
            QCOMPARE(img.pixel(p), border);
        const QRegion mask = f.b->mask();
        for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(74, 0), QPoint(73, 0), QPoint(74, 1),
                               QPoint(0, 22), QPoint(0, 21), QPoint(1, 22), QPoint(74, 22), QPoint(73, 22),
                               QPoint(74, 21)})
            QVERIFY2(!mask.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        for (const QPoint p : {QPoint(2, 0), QPoint(1, 1), QPoint(0, 2), QPoint(72, 0), QPoint(73, 1), QPoint(37, 11),
                               QPoint(2, 22), QPoint(72, 22), QPoint(0, 20)})
            QVERIFY2(mask.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // rings of the normal look: F-10, F-5 on the left; F+10, F+16 on top
        QCOMPARE(img.pixel(2, 11), rgb(198, 198, 190));
        QCOMPARE(img.pixel(1, 11), rgb(203, 203, 195));
        QCOMPARE(img.pixel(37, 2), rgb(218, 218, 210));
        QCOMPARE(img.pixel(37, 1), rgb(224, 224, 216));
        // the face darkens by 25 x y / H toward the bottom
        QCOMPARE(img.pixel(5, 3), rgb(205, 205, 197));
        // At row 19 the shade is 25 x 19 / 23 = 20.65, taken as 21: 208 - 21 = 187, and for blue
        // 200 x 21 / 192 = 21.9, cut to 21, leaves 179.
        QCOMPARE(img.pixel(5, 19), rgb(187, 187, 179));
        // Rounding makes neighbouring rows share a shade at times, so the check allows equal
        // values and fails only on a row lighter than the one above.
        for (int y = 4; y < 20; ++y)
            QVERIFY(qRed(img.pixel(5, y)) <= qRed(img.pixel(5, y - 1)));
    }

    void pressedAndHoverLooks()
    {
        Fixture f(QSize(75, 23));
        f.host.show();
        // Mouse events need a window that is really on screen; the hover check below depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&f.host));
        QTest::mouseMove(f.b, QPoint(30, 11));
        QVERIFY(f.b->isHovered());
        // hover: rings from the hover border colour, light hover face (white here)
        QImage img = f.image();
        QCOMPARE(img.pixel(2, 11), ole(offsetColor(0x000096E7, 80, false)));
        // The two offsets are applied one after the other, as the face colour is made first and
        // shaded second. The face is 240 + 48, held at 255, and row 3 of 23 darkens by 3.
        QCOMPARE(img.pixel(5, 3), ole(offsetColor(offsetColor(Colors::ButtonFace, 48, true), -3, true)));
        QTest::mousePress(f.b, Qt::LeftButton, {}, QPoint(30, 11));
        img = f.image();
        const quint32 F = offsetColor(Colors::ButtonFace, 48, true);
        QCOMPARE(img.pixel(2, 11), ole(offsetColor(F, -22, true))); // pressed inner left
        // The pressed face starts 32 darker and takes the same row shade of 3, so pressing changes
        // the base colour and leaves the shading alone.
        QCOMPARE(img.pixel(5, 3), ole(offsetColor(offsetColor(F, -32, true), -3, true))); // face shade
        QTest::mouseRelease(f.b, Qt::LeftButton, {}, QPoint(30, 11));
    }

    void gradientRightToLeft()
    {
        Fixture f(QSize(75, 23));
        f.b->setBackColor(kGreyFace);
        // Blue is 128 here and gains 128 x 48 / 192 = 32, which makes 160, while red and green
        // rise from 0 to 48.
        f.b->setGradientColor(0x00800000); // + 48: (48, 48, 160)
        f.b->setGradientMode(2);
        const QImage img = f.image();
        // one-pixel bands: entry 3 and entry 71 of 75 from (48, 48, 160) to (208, 208, 200)
        QCOMPARE(img.pixel(3, 11), rgb(54, 54, 161));
        QCOMPARE(img.pixel(71, 11), rgb(201, 201, 198));
        // One column has one colour from top to bottom, so the downward shading of the plain face
        // is not laid over this gradient.
        QCOMPARE(img.pixel(3, 5), img.pixel(3, 17));
    }

    void gradientEndsOnTheEllipse()
    {
        Fixture f(QSize(80, 40));
        f.b->setButtonShape(5);
        f.b->setBackColor(kGreyFace);
        f.b->setGradientColor(0x00800000);
        f.b->setGradientMode(3); // top to bottom: face at the top, gradient colour + 48 at the bottom
        const QImage img = f.image();
        // The list has one entry for each of the 40 rows and is indexed by y. Column 40 is the
        // middle, where the ellipse is tallest and the rows near both ends can be sampled.
        QCOMPARE(img.pixel(40, 2), ole(makeGradientColors(40, 0x00C8D0D0, 0x00A03030)[2]));
        QCOMPARE(img.pixel(40, 37), ole(makeGradientColors(40, 0x00C8D0D0, 0x00A03030)[37]));
    }

    void ellipseShapeAndMask()
    {
        Fixture f(QSize(80, 40));
        f.b->setButtonShape(4);
        const QRegion mask = f.b->mask();
        // The mask must be the ellipse of the full button bounds; the single points below show
        // which pixels that takes in and leaves out.
        QCOMPARE(mask, Geo::ellipseRegion(QRect(0, 0, 80, 40)));
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(!mask.contains(QPoint(79, 39)));
        QVERIFY(mask.contains(QPoint(40, 0)));
        QVERIFY(mask.contains(QPoint(0, 20)));
        const QImage img = f.image();
        // the raised rim outside the face clip: white at the top, grey toward the bottom
        QCOMPARE(img.pixel(40, 0), rgb(255, 255, 255));
        QVERIFY(qRed(img.pixel(40, 39)) < 140);
        // the face inside
        QCOMPARE(img.pixel(40, 2), ole(offsetColor(offsetColor(Colors::ButtonFace, 48, true), -1, true)));
    }

    void ellipseFocusRing()
    {
        Fixture f(QSize(80, 40));
        f.b->setButtonShape(4);
        f.b->setGotFocusBorderColor(0x000000FF);
        f.host.show();
        f.host.activateWindow();
        // A widget has keyboard focus only in an active window, so setFocus() has to come after
        // this wait for the default look to appear.
        QVERIFY(QTest::qWaitForWindowActive(&f.host));
        f.b->setFocus();
        QVERIFY(f.b->isDefaultLook());
        QCOMPARE(f.image().pixel(40, 1), rgb(255, 0, 0)); // the outer clip region framed
    }

    void slantedShapeIsWidened()
    {
        Fixture f(QSize(20, 23));
        f.b->setButtonShape(3);
        // The slant uses up as many columns as the button is high. With 23 rows, 25 wide leaves 2
        // pixels of top edge, too few, and 30 leaves 7.
        QCOMPARE(f.b->width(), 30); // 20 -> 25 -> 30: at least 5 pixels of top edge
        f.b->setButtonShape(1);
        // Changing to another slanted shape keeps the widened size; it neither grows again nor
        // returns to 20.
        QCOMPARE(f.b->width(), 30);
        const QRegion mask = f.b->mask();
        for (int y = 0; y < 23; ++y) {
            QVERIFY(mask.contains(QPoint(y, y)));   // the slanted left edge
            QVERIFY(!mask.contains(QPoint(y - 1, y)));
        }
    }

    void noCaptionOnShapes5And6_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("drawsCaption");
        QTest::newRow("rectangle") << 0 << true;
        QTest::newRow("ellipse") << 4 << true;
        QTest::newRow("ellipse 5") << 5 << false;
        QTest::newRow("ellipse 6") << 6 << false;
    }
    void noCaptionOnShapes5And6()
    {
        QFETCH(int, shape);
        QFETCH(bool, drawsCaption);
        Fixture plain(QSize(90, 40));
        Fixture titled(QSize(90, 40), QStringLiteral("WWWW"));
        plain.b->setButtonShape(shape);
        titled.b->setButtonShape(shape);
        // The two buttons differ in nothing but the caption, so any difference between the images
        // is the caption itself, and equal images mean it was not drawn.
        QCOMPARE(plain.image() != titled.image(), drawsCaption);
    }

    void captionOnTwoLines()
    {
        Fixture one(QSize(120, 60), QStringLiteral("Gross"));
        Fixture two(QSize(120, 60), QStringLiteral("Gross||Weight"));
        // The images are thrown away. The grabs are there to run the painting before captionRect()
        // is read, as in the picture tests.
        one.image();
        two.image();
        const int line = QFontMetrics(two.b->font()).height();
        // The "||" splits the caption into two lines. Two pixels of slack keep the check from
        // depending on exact font heights.
        QVERIFY(two.b->captionRect().height() >= 2 * one.b->captionRect().height() - 2);
        QVERIFY(two.b->captionRect().height() >= line);
    }

    void disabledPictureInGrey()
    {
        Fixture plain(QSize(75, 30));
        Fixture pictured(QSize(75, 30));
        for (Fixture* f : {&plain, &pictured}) {
            f->b->setBackColor(0x00FFFFFF);
            // Both buttons are disabled, so the plain one supplies the right face pixel wherever
            // the picture lets the face through.
            f->b->setEnabled(false);
        }
        pictured.b->setPicture(pictureWithBlackSquare());
        const QImage face = plain.image();
        const QImage img = pictured.image();
        const QRect box = pictured.b->pictureRect();
        // The picture stands 4 pixels from the left and is centred in height: (30 - 16) / 2 = 7.
        QCOMPARE(box, QRect(4, 7, 16, 16));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QPoint p = box.topLeft() + QPoint(x, y);
                const bool black = x >= 4 && x < 10 && y >= 4 && y < 10;
                // The white bar counts as face here: on a disabled button only the black square
                // leaves a mark.
                QCOMPARE(img.pixel(p), black ? rgb(128, 128, 128) : face.pixel(p));
            }
        }
        // enabled it shows in its own colours, its transparent ground left out
        pictured.b->setEnabled(true);
        plain.b->setEnabled(true);
        const QImage on = pictured.image();
        QCOMPARE(on.pixel(box.topLeft() + QPoint(5, 5)), rgb(0, 0, 0));
        QCOMPARE(on.pixel(box.topLeft() + QPoint(5, 12)), rgb(255, 255, 255));
        QCOMPARE(on.pixel(box.topLeft() + QPoint(1, 1)), plain.image().pixel(box.topLeft() + QPoint(1, 1)));
    }

    void largePictureSizes()
    {
        Fixture f(QSize(100, 40));
        QImage wide(32, 16, QImage::Format_RGB32);
        wide.fill(Qt::red);
        f.b->setPicture(wide);
        f.b->setPictureSize(3); // 40: the face less 3 pixels
        f.image();
        QCOMPARE(f.b->pictureRect(), QRect(3, 3, 94, 34));
        f.b->setPictureSize(4); // 48: fitted into 88 x 28, aspect kept
        f.image();
        // The area is 6 pixels in on each side. A 2:1 picture is limited by the height, 28, so it
        // is 56 wide and centred at 6 + (88 - 56) / 2 = 22.
        QCOMPARE(f.b->pictureRect(), QRect(22, 6, 56, 28));
        f.b->setButtonShape(6);
        f.b->setPictureSize(3);
        f.image();
        QCOMPARE(f.b->pictureRect(), QRect(1, 1, 98, 38));
    }

    void layoutPlaces_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("captionAlign");
        QTest::addColumn<int>("pictureAlign");
        QTest::addColumn<QRect>("caption");
        QTest::addColumn<QRect>("picture");
        // 120 wide, caption measured 30 x 14, picture 16
        QTest::newRow("left, picture at left edge") << 50 << 0 << 0 << QRect(24, 18, 30, 14) << QRect(4, 17, 16, 16);
        QTest::newRow("right, picture at right edge") << 50 << 1 << 2 << QRect(66, 18, 30, 14) << QRect(100, 17, 16, 16);
        // Alone the caption would start at (120 - 30) / 2 = 45; a picture at the edge pushes it
        // along by half the picture's width, 8.
        QTest::newRow("centre, picture at left edge") << 50 << 2 << 0 << QRect(53, 18, 30, 14) << QRect(4, 17, 16, 16);
        // Picture, gap and caption are centred as one block: 16 + 4 + 30 = 50, so it starts at
        // (120 - 50) / 2 = 35.
        QTest::newRow("centre, picture left of it") << 50 << 2 << 1 << QRect(55, 18, 30, 14) << QRect(35, 17, 16, 16);
        QTest::newRow("centre, picture right of it") << 50 << 2 << 3 << QRect(35, 18, 30, 14) << QRect(69, 17, 16, 16);
        QTest::newRow("picture on top") << 50 << 2 << 4 << QRect(45, 28, 30, 14) << QRect(52, 10, 16, 16);
        QTest::newRow("picture below") << 50 << 2 << 5 << QRect(45, 12, 30, 14) << QRect(52, 28, 16, 16);
        // The picture ends at 21 and the caption starts 2 below it at 23. Its 14 pixels would
        // reach 37, past the limit of 40 - 5 = 35, so the height is cut to 12.
        QTest::newRow("kept 5 above the bottom") << 40 << 2 << 4 << QRect(45, 23, 30, 12) << QRect(52, 5, 16, 16);
    }
    void layoutPlaces()
    {
        QFETCH(int, height);
        QFETCH(int, captionAlign);
        QFETCH(int, pictureAlign);
        QFETCH(QRect, caption);
        QFETCH(QRect, picture);
        Geo::LayoutInput in;
        in.W = 120;
        in.H = height;
        in.hasCaption = true;
        in.captionAlign = captionAlign;
        in.hasPicture = true;
        in.pictureAlign = pictureAlign;
        in.pictureSize = 16;
        // The measuring callback ignores the width it is offered and returns a fixed size, which
        // keeps fonts out of the expected rectangles.
        const Geo::Layout out = Geo::layoutCaptionAndPicture(in, [](int) { return QSize(30, 14); });
        QCOMPARE(out.caption, caption);
        QCOMPARE(out.picture, picture);
    }

    void slantedRings()
    {
        // shape 1 at 60 x 23: the left rings follow the slant two and one pixels inside
        Fixture f(QSize(60, 23));
        f.b->setButtonShape(1);
        const QImage img = f.image();
        const quint32 F = offsetColor(Colors::ButtonFace, 48, true);
        // On this slant the left edge of row y lies at x = y, so row 10 meets the border at 10 and
        // the two rings at 11 and 12.
        QCOMPARE(img.pixel(10, 10), rgb(0, 60, 115));                   // outer left on the slant
        QCOMPARE(img.pixel(11, 10), ole(offsetColor(F, -5, true)));     // second left
        QCOMPARE(img.pixel(12, 10), ole(offsetColor(F, -10, true)));    // inner left
        QCOMPARE(img.pixel(58, 1), rgb(0, 60, 115));                    // right corner pixel
    }
};

// Widgets need the QApplication that this macro creates. The .moc include has to stay below,
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_XPButtonDraw)
#include "tst_xpbutton_draw.moc"
