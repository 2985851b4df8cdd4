/*
 * Caps what can be typed into boxes and grid cells at the text length the schema gives for their
 * column.
 */
#include "ColumnLimits.h"

#include "core/schema/Schema.h"
#include "platform/grid/Grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace entry {

namespace {

void limit(QWidget* box, const QString& table, const char* column)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(box);
    // A combo box that is not editable has no line edit, so the pointer is null and the box is
    // skipped.
    if (auto* combo = qobject_cast<QComboBox*>(box))
        edit = combo->lineEdit();
    const int length = schema::textLength(table, QLatin1String(column));
    // The maximum is only ever lowered: for a column of 50, a box at 32767 drops to 50 and one at
    // 20 stays.
    if (edit && length > 0 && length < edit->maxLength())
        edit->setMaxLength(length);
}

} // namespace

void limitToColumns(const QString& table, std::initializer_list<BoxColumn> boxes)
{
    for (const BoxColumn& b : boxes)
        limit(b.box, table, b.column);
}

void limitToColumns(Grid* grid, const QString& table, std::initializer_list<GridColumn> columns)
{
    for (const GridColumn& c : columns)
        grid->setColEditMaxLength(c.col, schema::textLength(table, QLatin1String(c.column)));
}

void limitToColumns(QWidget* window, const QString& table, std::initializer_list<NamedBoxColumn> boxes)
{
    for (const NamedBoxColumn& b : boxes)
        if (auto* box = window->findChild<QWidget*>(QLatin1String(b.box)))
            limit(box, table, b.column);
}

} // namespace entry
