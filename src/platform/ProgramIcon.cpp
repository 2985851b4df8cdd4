/*
 * Paints the icon in code at six sizes, gathers the pixmaps in one QIcon and sets that as the
 * application's icon.
 */
#include "ProgramIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ProgramIcon {

namespace {

QPixmap drawn(int size)
{
    QPixmap p(size, size);
    // A new pixmap's contents are undefined; without this the corners outside the rounded square
    // could show stray pixels.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // All shapes below are laid out on a 64 by 64 grid: at size 16 the factor is 0.25, so the 60
    // wide ground covers 15 pixels.
    g.scale(size / 64.0, size / 64.0);
    // The ground: a dark green rounded square.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x2e, 0x5e, 0x3a));
    g.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // The stone pile.
    QPainterPath pile;
    pile.moveTo(10, 44);
    pile.cubicTo(18, 20, 26, 14, 32, 14);
    pile.cubicTo(40, 14, 48, 22, 54, 44);
    pile.closeSubpath();
    g.setBrush(QColor(0xa8, 0xa4, 0x9c));
    g.drawPath(pile);
    g.setBrush(QColor(0x78, 0x74, 0x6c));
    for (const QRectF& stone : {QRectF(20, 32, 8, 6), QRectF(31, 24, 7, 6), QRectF(38, 34, 8, 6), QRectF(27, 38, 6, 5)})
        g.drawEllipse(stone);
    // The weighbridge platform under it.
    g.setBrush(QColor(0xf2, 0xc2, 0x1b));
    g.drawRect(QRectF(6, 45, 52, 6));
    g.setBrush(QColor(0x1f, 0x1f, 0x1f));
    g.drawRect(QRectF(10, 51, 4, 5));
    g.drawRect(QRectF(50, 51, 4, 5));
    return p;
}

} // namespace

QIcon icon()
{
    // Drawn at the first call and shared after; pixmaps need the application object, so that call
    // must come after it is made.
    static const QIcon made = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64, 128})
            i.addPixmap(drawn(size));
        return i;
    }();
    return made;
}

void apply()
{
    QApplication::setWindowIcon(icon());
}

} // namespace ProgramIcon
