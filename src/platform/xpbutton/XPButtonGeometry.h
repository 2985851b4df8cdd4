#pragma once
// Geometry of the push button: the seven window shapes, the clip regions of
// the ellipse shapes, the lines of the three rings and the places of caption
// and picture. All measures are pixels of the button, W wide and H high.
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <functional>
#include <vector>

#include "XPButtonColors.h"

namespace XPButtonGeometry {

constexpr int ShapeCount = 7;
inline bool isEllipse(int shape) { return shape >= 4; }
inline bool isSlanted(int shape) { return shape >= 1 && shape <= 3; }

// v: the left edge's slant at the bottom; R: the right end of the top edge;
// a/b: 1 when the right/left edge is slanted; [bandLeft, bandEnd): the band
// that holds caption and picture.
struct Shape {
    int v = 0, R = 0, a = 0, b = 0;
    int bandLeft = 0, bandEnd = 0;
    int bandWidth() const { return bandEnd - bandLeft; }
};
Shape shapeOf(int shape, int W, int H);

// The width a slanted shape needs: W grown in steps of 5 until the slanted
// edges leave at least 5 pixels of top edge.
int widenedWidth(int shape, int W, int H);

// Pixel regions. A pixel (x, y) belongs to a polygon when the point (x, y)
// lies inside it, points on a left or top edge counting as inside.
QRegion polygonRegion(const QPolygon& polygon);
// The ellipse inscribed in r (right and bottom edges exclusive).
QRegion ellipseRegion(const QRect& r);
// The window outline of a shape, cut to the button's rectangle.
QRegion windowRegion(int shape, int W, int H);
// The pixels of a region that touch its outside: a 1-pixel frame.
QRegion frameOf(const QRegion& region);

// One ring line, drawn from `from` up to (not including) `to`.
struct Segment {
    XPButtonColors::RingEdge edge;
    QPoint from, to;
};
// The ring lines of shapes 0-3, in drawing order.
std::vector<Segment> ringSegments(const Shape& s, int W, int H);
// The pixels of a line from `from` up to, not including, `to`.
std::vector<QPoint> linePixels(QPoint from, QPoint to);

// A picture size scaled to fit a box, keeping its aspect ratio.
QSize fitPictureSize(QSize picture, int boxWidth, int boxHeight);

struct LayoutInput {
    int shape = 0, W = 0, H = 0;
    bool hasCaption = false;
    int captionAlign = 2;  // 0 left, 1 right, 2 centre
    bool captionStyled = false;
    bool hasPicture = false;
    int pictureAlign = 0;  // 0-5
    int pictureSize = 16;  // pixels: 16, 24, 32, 40 or 48
    QSize picturePixels;   // the picture's own size, for size 48
};
struct Layout {
    QRect caption;
    QRect picture;        // empty without a picture
    bool newCopy = false; // the picture's scaled copy must be made again
};
// measure(width) gives the caption's size when word-wrapped in that width.
Layout layoutCaptionAndPicture(const LayoutInput& in, const std::function<QSize(int)>& measure);

} // namespace XPButtonGeometry
