#pragma once
// A report grid's column: its caption, its width as designed and its
// alignment.
#include "platform/grid/GridAlign.h"

#include <QColor>
#include <QString>

namespace reports {

struct Column {
    QString caption; // may hold a line break
    int width;       // twips, as designed
    int align = GridAlign::LeftCentre;
    QColor headBack{}; // the caption cell's back colour (invalid: the default)
};

} // namespace reports
