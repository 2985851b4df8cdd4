/*
 * Turns a shape number and a size into pixel regions, ring lines and boxes, without painting
 * anything. shapeOf supplies the slants and the band that the window outlines, the ring lines and
 * the layout build on. Regions are put together row by row, and linePixels breaks a ring line into
 * its pixels. No state is kept between calls, so apart from the measure callback a result depends
 * on the arguments alone.
 */
#include "XPButtonGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace XPButtonGeometry {

using XPButtonColors::RingEdge;

Shape shapeOf(int shape, int W, int H)
{
    Shape s;
    // A slant as wide as H + 1 moves the edge one pixel sideways per row, so slanted edges run at
    // 45 degrees.
    const int slant = H + 1;
    s.b = (shape == 1 || shape == 3) ? 1 : 0;
    s.a = (shape == 2 || shape == 3) ? 1 : 0;
    s.v = s.b ? slant : 0;
    s.R = s.a ? W - slant : W;
    // The band reaches into the slant, since caption and picture need not clear it fully. Shape 3
    // with W 100 and H 29 has slant 30, v 30 and R 70, which gives a band from 30 - 10 + 3 = 23 to
    // 70 + 10 = 80.
    s.bandLeft = s.b ? s.v - s.v / 3 + 3 : 0;
    s.bandEnd = s.a ? s.R + (W - s.R) / 3 : W;
    return s;
}

int widenedWidth(int shape, int W, int H)
{
    if (!isSlanted(shape))
        return W;
    // For W 20 and H 20 the differences are -1, 4 and 9, so the width grows to 25 and then 30.
    while (W - (H + 1) < 5)
        W += 5;
    return W;
}

QRegion polygonRegion(const QPolygon& polygon)
{
    QRegion region;
    const int n = int(polygon.size());
    if (n < 3)
        return region;
    const QRect bounds = polygon.boundingRect();
    // Each row collects the x values where edges cross it, sorts them and fills between each pair,
    // so the direction in which the corners are listed does not matter.
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        std::vector<double> xs;
        for (int i = 0; i < n; ++i) {
            const QPoint p = polygon[i];
            const QPoint q = polygon[(i + 1) % n];
            if (p.y() == q.y())
                continue;
            const int y0 = std::min(p.y(), q.y()), y1 = std::max(p.y(), q.y());
            // The lower end of an edge is left out, so a corner shared by an upper and a lower
            // edge is counted once. Counting it twice would upset the pairs.
            if (y < y0 || y >= y1)
                continue;
            xs.push_back(p.x() + double(y - p.y()) * (q.x() - p.x()) / double(q.y() - p.y()));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Rounding both ends up makes the span half-open: crossings at 1.5 and 4 fill pixels 2
            // and 3, and two shapes with a common edge do not overlap.
            const int from = int(std::ceil(xs[i]));
            const int to = int(std::ceil(xs[i + 1])); // exclusive
            if (to > from)
                region += QRect(from, y, to - from, 1);
        }
    }
    return region;
}

QRegion ellipseRegion(const QRect& r)
{
    QRegion region;
    const double rx = r.width() / 2.0, ry = r.height() / 2.0;
    if (rx <= 0 || ry <= 0)
        return region;
    const double cx = r.left() + rx, cy = r.top() + ry;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // The row is tested at its pixel centre, hence the 0.5. For a 4 x 4 rectangle at the
        // origin, row 0 has dy -0.75 and half about 1.32, which fills pixels 1 to 2; row 1 fills 0
        // to 3.
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1.0)
            continue;
        const double half = rx * std::sqrt(1.0 - dy * dy);
        // pixel centres x + 0.5 within [cx - half, cx + half]
        const int from = int(std::ceil(cx - half - 0.5));
        const int to = int(std::floor(cx + half - 0.5)); // inclusive
        if (to >= from)
            region += QRect(from, y, to - from + 1, 1);
    }
    return region;
}

namespace {

// Each corner loses three pixels: two in the outermost row and one in the next. The bottom
// triangles are 3 high instead of 2 because polygonRegion leaves out their last row, H, and their
// tip row is empty.
QRegion cornerTriangles(int W, int H, bool left, bool right)
{
    QRegion cut;
    if (left) {
        cut += polygonRegion(QPolygon({QPoint(0, 0), QPoint(2, 0), QPoint(0, 2)}));
        cut += polygonRegion(QPolygon({QPoint(0, H), QPoint(3, H), QPoint(0, H - 3)}));
    }
    if (right) {
        cut += polygonRegion(QPolygon({QPoint(W, 0), QPoint(W - 2, 0), QPoint(W, 2)}));
        cut += polygonRegion(QPolygon({QPoint(W, H), QPoint(W - 3, H), QPoint(W, H - 3)}));
    }
    return cut;
}

} // namespace

QRegion windowRegion(int shape, int W, int H)
{
    const Shape s = shapeOf(shape, W, H);
    QRegion region;
    switch (shape) {
    case 1:
        // The outlines run to W + 1 and H + 1 because polygonRegion excludes right and bottom
        // edges; the final intersection cuts them back to W x H.
        region = polygonRegion(QPolygon({QPoint(0, 0), QPoint(s.v, H + 1), QPoint(W + 1, H + 1), QPoint(W + 1, 0)}));
        region -= cornerTriangles(W, H, false, true);
        break;
    case 2:
        region = polygonRegion(QPolygon({QPoint(0, 0), QPoint(0, H + 1), QPoint(W + 1, H + 1), QPoint(s.R + 1, 0)}));
        region -= cornerTriangles(W, H, true, false);
        break;
    case 3:
        region = polygonRegion(QPolygon({QPoint(0, 0), QPoint(s.v, H + 1), QPoint(W + 1, H + 1), QPoint(s.R + 1, 0)}));
        break;
    case 4:
    case 5:
    case 6:
        region = ellipseRegion(QRect(0, 0, W, H));
        break;
    default:
        region = QRegion(0, 0, W + 1, H + 1) - cornerTriangles(W, H, true, true);
        break;
    }
    return region & QRegion(0, 0, W, H);
}

QRegion frameOf(const QRegion& region)
{
    // A pixel is inside when its left, right, upper and lower neighbours all belong to the region.
    // Diagonal neighbours do not count. A 3 x 3 block keeps its centre as inside and gives a frame
    // of 8 pixels.
    const QRegion inner = region & region.translated(1, 0) & region.translated(-1, 0)
        & region.translated(0, 1) & region.translated(0, -1);
    return region - inner;
}

std::vector<Segment> ringSegments(const Shape& s, int W, int H)
{
    // a and b switch the corrections for slanted edges on. With both 0 the inner ring has its
    // corners at 2 and W - 3, the second ring lies one pixel further out and the outer ring runs
    // along the border.
    const int a = s.a, b = s.b, v = s.v, R = s.R;
    const QPoint p1(v - 4 * b + 2, H - 3), p2(2 * b + 2, 2), p3(R + 3 * a - 3, 2),
        p4(W - 3 - 3 * a, H - 3), p5(v - 4 * b + 1, H - 3);
    const QPoint q1 = p1 + QPoint(b - 1, 1), q2 = p2 + QPoint(-b - 1, -1), q3 = p3 + QPoint(1 - a, -1),
        q4 = p4 + QPoint(a + 1, 1), q5 = p5 + QPoint(-1, 1);
    // Some ends lie outside the button on purpose: o5 has x = -1 for a straight left edge, and o4
    // lies in row H for a slanted right one. The extra line from o5 to o6 fills the bottom row H -
    // 1 in that case.
    const QPoint o1(v - b, H - 1 + b), o2(0, 0), o3(R + a - 1, 0), o4(W - 1, H - 1 + a),
        o5(v - 2 * b - 1, H - 1), o6(W - 1, H - 1);
    using E = RingEdge;
    return {
        {E::InnerLeft, p1, p2}, {E::InnerTop, p2, p3}, {E::InnerRight, p3, p4}, {E::InnerBottom, p4, p5},
        {E::SecondLeft, q1, q2}, {E::SecondTop, q2, q3}, {E::SecondRight, q3, q4}, {E::SecondBottom, q4, q5},
        {E::OuterLeft, o1, o2}, {E::OuterTop, o2, o3}, {E::OuterRight, o3, o4}, {E::OuterBottom, o4, o5},
        {E::OuterBottom, o5, o6},
    };
}

std::vector<QPoint> linePixels(QPoint from, QPoint to)
{
    std::vector<QPoint> out;
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    // Integer line stepping: err tracks the distance from the ideal line and decides whether x, y
    // or both move. From (0, 0) to (3, 1) it gives (0, 0), (1, 0) and (2, 1). Equal ends give no
    // pixels.
    int err = dx + dy;
    while (x != to.x() || y != to.y()) {
        out.emplace_back(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return out;
}

QSize fitPictureSize(QSize picture, int boxWidth, int boxHeight)
{
    if (picture.isEmpty() || boxWidth <= 0 || boxHeight <= 0)
        return QSize(0, 0);
    // The smaller ratio wins, so both sides fit; small pictures are enlarged too. 100 x 50 in a
    // box of 36 x 36 has ratio 0.36 and becomes 36 x 18.
    const double ratio = std::min(double(boxWidth) / picture.width(), double(boxHeight) / picture.height());
    return QSize(int(std::lrint(picture.width() * ratio)), int(std::lrint(picture.height() * ratio)));
}

namespace {

// A box kept 4 pixels inside the band at the top and the sides and 5 pixels
// above the bottom.
QRect keepInside(int left, int top, int width, int height, int L, int E, int H)
{
    // The edges are cut, the box is not moved: with L 0 and E 60, a box from -10 to 40 becomes 4
    // to 40. A box with nothing left gets size 0 rather than a negative one.
    const int l = std::max(left, L + 4);
    const int t = std::max(top, 4);
    const int r = std::min(left + width, E - 4);
    const int btm = std::min(top + height, H - 5);
    return QRect(l, t, std::max(0, r - l), std::max(0, btm - t));
}

} // namespace

Layout layoutCaptionAndPicture(const LayoutInput& in, const std::function<QSize(int)>& measure)
{
    Layout out;
    const Shape s = shapeOf(in.shape, in.W, in.H);
    const int L = s.bandLeft, E = s.bandEnd, U = E - L, H = in.H;
    const int S = in.pictureSize;
    const int pa = in.pictureAlign;
    const bool pic = in.hasPicture;
    const bool small = pic && S <= 32;
    const bool sideways = pa <= 3;

    int leftReserve = 0, rightReserve = 0;
    if (small && (pa == 0 || pa == 1))
        leftReserve = S;
    else if (small && (pa == 2 || pa == 3))
        rightReserve = S;

    // Caption size
    QSize cs(0, 0);
    if (in.hasCaption) {
        const int width = U - 8 - ((pic && sideways) ? S : 0);
        cs = measure(width);
        // The styled caption is drawn in copies spread over two more pixels each way, so the box
        // grows by the same amount.
        if (in.captionStyled)
            cs += QSize(2, 2);
    }
    const int cw = cs.width(), ch = cs.height();

    // Caption left edge
    int capLeft;
    if (in.captionAlign == 0) {
        capLeft = L + leftReserve + 4 + (leftReserve ? 4 : 0);
    } else if (in.captionAlign == 1) {
        capLeft = E - rightReserve - 4 - cw - (rightReserve ? 4 : 0);
    } else if (small && pa == 1) {
        // Picture, 4-pixel gap and caption are centred as one block. With L 0, U 100, S 16 and cw
        // 40, 20 pixels stay free on each side: the picture starts at 20 and the caption at 40.
        capLeft = L + (U - S - cw - 4) / 2 + S + 4;
    } else if (small && pa == 3) {
        capLeft = L + (U - S - cw - 4) / 2;
    } else {
        capLeft = L + leftReserve + (U - leftReserve - rightReserve - cw) / 2;
    }

    // Vertical places and the picture's left edge
    int capTop = (H - ch) / 2;
    int picTop = (H - S) / 2;
    int picLeft = L + 4;
    // Without a picture the caption keeps its centred capTop, even when the alignment asks for a
    // picture above or below.
    if (!pic || sideways) {
        switch (pa) {
        case 1:
            picLeft = in.hasCaption ? capLeft - S - 4 : L + 4;
            break;
        case 2:
            picLeft = E - rightReserve - 4;
            break;
        case 3:
            picLeft = in.hasCaption ? capLeft + cw + 4 : E - rightReserve - 4;
            break;
        default:
            picLeft = L + 4;
            break;
        }
    } else if (pa == 4) {
        // Picture above caption: with H 60, S 16 and ch 14 the picture starts at 15 and the
        // caption at 15 + 16 + 2 = 33. The last branch swaps them, with the caption at 17 and the
        // picture at 33.
        picTop = (H - S - ch) / 2;
        capTop = picTop + S + 2;
        picLeft = L + (U - S) / 2;
    } else {
        capTop = (H - S - ch) / 2 + 2;
        picTop = capTop + ch + 2;
        picLeft = L + (U - S) / 2;
    }

    out.caption = keepInside(capLeft, capTop, cw, ch, L, E, H);
    if (!pic)
        return out;

    if (S <= 32) {
        out.picture = keepInside(picLeft, picTop, S, S, L, E, H);
    } else if (S == 40) {
        // Size 40 stretches the picture over the whole button less a margin and ignores the
        // alignment. The larger size keeps the aspect ratio and is centred in the band.
        const int m = in.shape == 6 ? 1 : 3;
        out.picture = QRect(m, m, std::max(0, in.W - 2 * m), std::max(0, H - 2 * m));
        out.newCopy = true;
    } else {
        const QSize fit = fitPictureSize(in.picturePixels, U - 12, H - 12);
        out.picture = QRect(L + (U - fit.width()) / 2, (H - fit.height()) / 2, fit.width(), fit.height());
        out.newCopy = true;
    }
    return out;
}

} // namespace XPButtonGeometry
