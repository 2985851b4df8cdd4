/*
 * Looks over a shown window and its lists and returns each fault as one sentence. Nearly every
 * test rests on isVisible() or on laid-out geometry, so the window has to be on screen and its
 * lists filled before these functions run. Three functions search the window's child widgets
 * themselves, while rowFaults is handed one list and sets its row count against what
 * rowsShownWhole measures.
 */
#include "ListChecks.h"

#include "LayoutChecks.h"
#include "platform/grid/Grid.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTableView>

namespace gallery {
namespace {

constexpr int kLeastRows = 5;

// The label a form layout puts beside each of its fields.
void formLabelFaults(const QLayout* layout, QStringList& out)
{
    // Items that hold a widget or a spacer give a null layout() in the recursion below, which ends
    // here.
    if (!layout)
        return;
    if (const auto* form = qobject_cast<const QFormLayout*>(layout)) {
        for (int r = 0; r < form->rowCount(); ++r) {
            QLayoutItem* label = form->itemAt(r, QFormLayout::LabelRole);
            QLayoutItem* field = form->itemAt(r, QFormLayout::FieldRole);
            QWidget* l = label ? label->widget() : nullptr;
            QWidget* f = field ? field->widget() : nullptr;
            // A field that is itself a layout has no widget, so its row is passed over.
            if (l && f && l->isVisible() && !f->isVisible())
                out << QStringLiteral("%1 shows while %2, which it names, is hidden").arg(describe(l), describe(f));
        }
    }
    for (int i = 0; i < layout->count(); ++i)
        formLabelFaults(layout->itemAt(i)->layout(), out);
}

} // namespace

int rowsShownWhole(const QAbstractItemView* list)
{
    if (const auto* grid = qobject_cast<const Grid*>(list))
        return grid->rowsShownWhole();
    const QAbstractItemModel* m = list->model();
    if (!m)
        return 0;
    // visualRect is in viewport coordinates: a negative top means the row is scrolled partly or
    // wholly off above, and an invalid rectangle means it has no place in the view.
    int whole = 0;
    const int bottom = list->viewport()->height();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QRect rect = list->visualRect(m->index(r, 0));
        if (!rect.isValid() || rect.top() < 0)
            continue;
        // QRect::bottom() is top + height - 1. In a viewport 100 high with rows of 20, the fifth
        // row ends at 99 and counts; the sixth ends at 119 and stops the count.
        if (rect.bottom() >= bottom)
            break;
        ++whole;
    }
    return whole;
}

QStringList headingAndLabelFaults(const QWidget* window)
{
    QStringList out;
    for (const QTableView* t : window->findChildren<QTableView*>()) {
        if (!t->isVisible() || !t->model() || t->horizontalHeader()->isHidden())
            continue;
        for (int c = 0; c < t->model()->columnCount(); ++c) {
            if (t->isColumnHidden(c))
                continue;
            const QStringList lines =
                t->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().split(QLatin1Char('\n'));
            // Only neighbouring lines are compared, and blank ones are let pass: "Rate\nRate" is a
            // finding, "Qty\nTons\nQty" is not.
            for (int i = 1; i < lines.size(); ++i)
                if (!lines[i].trimmed().isEmpty() && lines[i] == lines[i - 1]) {
                    out << QStringLiteral("%1: the heading of column %2 shows \"%3\" twice")
                               .arg(describe(t))
                               .arg(c)
                               .arg(lines[i]);
                    break;
                }
        }
    }
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisible() && l->buddy() && !l->buddy()->isVisible())
            out << QStringLiteral("%1 shows while %2, which it names, is hidden").arg(describe(l), describe(l->buddy()));
    formLabelFaults(window->layout(), out);
    // formLabelFaults follows nested layouts but does not enter child widgets, so each visible
    // child's own layout is started here.
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible())
            formLabelFaults(w->layout(), out);
    // A form label that also has its field as buddy is found by both passes with the same
    // sentence.
    out.removeDuplicates();
    return out;
}

QStringList columnFaults(const QWidget* window)
{
    QStringList out;
    for (const Grid* g : window->findChildren<Grid*>()) {
        if (!g->isVisible())
            continue;
        const QList<int> outside = g->colsOutside();
        if (outside.isEmpty())
            continue;
        QStringList names;
        for (int c : outside)
            names << QStringLiteral("\"%1\"").arg(
                g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().simplified());
        // simplified() above has folded a heading of several lines into one, so the finding stays
        // on one line.
        out << QStringLiteral("%1: %2 of its columns lie outside the grid at the window's size (%3)")
                   .arg(describe(g))
                   .arg(outside.size())
                   .arg(names.join(QStringLiteral(", ")));
    }
    return out;
}

QStringList rowFaults(const QAbstractItemView* list, int asked)
{
    QStringList out;
    const int rows = list->model() ? list->model()->rowCount() : 0;
    const int shown = rowsShownWhole(list);
    // Asking for 3 still means 5. A list of 4 rows showing 3 then gives both findings: 4 is under
    // 5, and 3 is under min(4, 5) = 4.
    const int wanted = std::max(asked, kLeastRows);
    if (rows < wanted)
        out << QStringLiteral("%1 holds %2 rows once filled, fewer than the %3 it is looked at with")
                   .arg(describe(list))
                   .arg(rows)
                   .arg(wanted);
    if (shown < std::min(rows, wanted))
        out << QStringLiteral("%1 shows %2 of its %3 rows whole; it should show at least %4")
                   .arg(describe(list))
                   .arg(shown)
                   .arg(rows)
                   .arg(std::min(rows, wanted));
    return out;
}

} // namespace gallery
