/*
 * Colours a window and builds the search box and buttons placed in it. A widget made here belongs
 * to the parent passed in, which deletes it under Qt's ownership rules.
 */
#include "ListLook.h"

#include "platform/PushButton.h"

#include <QLineEdit>
#include <QPushButton>

namespace lists {

void setBackground(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    // A child widget does not paint its Window colour by itself, so the palette alone could show
    // nothing.
    w->setAutoFillBackground(true);
}

QLineEdit* makeSearchBox(QWidget* parent, const QString& family, double points, const QColor& textColor)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("txtSearch"));
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(true);
    e->setFont(f);
    // Changing a copy of the box's own palette leaves its other colours as they were.
    QPalette p = e->palette();
    p.setColor(QPalette::Text, textColor);
    e->setPalette(p);
    return e;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new PushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false); // Enter belongs to the search box and the grid
    return b;
}

} // namespace lists
