#pragma once
// The look the list and lookup windows share: a coloured window, the bold
// coloured search box, and buttons that leave Enter to the search box and
// the grid.
#include <QColor>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace lists {

void setBackground(QWidget* w, const QColor& color);
// A line edit named txtSearch in a bold font of the family and size.
QLineEdit* makeSearchBox(QWidget* parent, const QString& family, double points, const QColor& textColor);
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);

} // namespace lists
