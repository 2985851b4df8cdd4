/*
 * Carries a report's column design and look from the database to its grid, and column settings
 * from the grid back to the database. Reading ends in a GridLayoutRead, which putDesign() turns
 * into captions, visibility and widths before applyLook() sets colours, fonts and lines. A report
 * without a design gets one made from its grid: applyGridLayout() stores it before touching the
 * grid, whereas putGridLayout() hands the write to platform::writeSetting and goes on. In the
 * other direction columnsOf() takes a copy that saveColumns() can write without the grid.
 */
#include "GridLayout.h"

#include "platform/Colors.h"
#include "platform/SettingWrites.h"
#include "platform/grid/Grid.h"

#include <QHeaderView>
#include <QPalette>

namespace report_output {

namespace {

// The property keeps the exact style for gridLineStyle() to return, since showGrid alone tells
// just lines from no lines.
void setStyle(Grid& grid, int style)
{
    grid.setProperty("gridLineStyle", style);
    grid.setShowGrid(style != 0);
}

void applyLook(Grid& grid, const std::optional<GridFormat>& f)
{
    GridModel* model = grid.gridModel();
    QPalette pal = grid.palette();
    QFont headFont = grid.horizontalHeader()->font();
    // Without a stored look the palette and the grid's font are left alone; the line style and the
    // alternate colour are still reset.
    if (!f) {
        setStyle(grid, kDefaultGridLineStyle);
        model->setAlternateBackColor(Qt::white);
    } else {
        model->setAlternateBackColor(f->altColour ? Colors::fromOleColor(kAltRowColour) : QColor(Qt::white));
        setStyle(grid, f->gridLines ? f->gridLineStyle : 0);
        QFont font = grid.font();
        if (!f->fontName.isEmpty())
            font.setFamily(f->fontName);
        if (f->fontSize > 0)
            font.setPointSizeF(f->fontSize);
        grid.setFont(font);
        // A text colour of 0 leaves the palette's own, while a background of 0 is set to white
        // below.
        if (f->foreColor != 0)
            pal.setColor(QPalette::Text, Colors::fromOleColor(f->foreColor));
        pal.setColor(QPalette::Base, f->backColor != 0 ? Colors::fromOleColor(f->backColor) : QColor(Qt::white));
        grid.setPalette(pal);
        headFont = font;
        // The header is one point smaller than the grid: 8 gives 7. At a stored size of 1 the
        // result would be 0, so the header keeps the grid's size.
        if (f->fontSize - 1 > 0)
            headFont.setPointSizeF(f->fontSize - 1);
    }
    headFont.setBold(true);
    grid.horizontalHeader()->setFont(headFont);
    if (grid.fixedRows() > 0)
        model->setRowBold(0, true);
}

// The grid's columns as a report's first column design: each column's
// caption, its designed width, and whether it shows (a hidden column, or
// one given no width, does not).
QVector<ColumnDesign> designOfGrid(const Grid& grid)
{
    QVector<ColumnDesign> rows;
    for (int c = 0; c < grid.cols(); ++c) {
        ColumnDesign d;
        d.srno = c;
        d.colno = c;
        d.field = grid.fixedRows() > 0 ? grid.textMatrix(0, c) : QString();
        d.width = grid.colDesignTwips(c);
        d.show = d.width > 0 && !grid.colHidden(c);
        rows.push_back(d);
    }
    return rows;
}

void putDesign(Grid& grid, const QVector<ColumnDesign>& design, const std::optional<GridFormat>& look, bool sizeColumns)
{
    const int cols = grid.cols();
    for (const ColumnDesign& d : design) {
        // A row without a srno, or with one beyond the grid's columns, is skipped. Columns that no
        // row names stay as they are.
        if (!d.srno.isValid() || d.srno.isNull())
            continue;
        const int c = d.srno.toInt();
        if (c < 0 || c >= cols)
            continue;
        if (grid.fixedRows() > 0)
            grid.setTextMatrix(0, c, d.field);
        const bool shown = !d.show.isValid() || d.show.isNull() || d.show.toBool();
        grid.setColHidden(c, !shown);
        // The grid gets 50 twips more than the stored width, so 1440 becomes 1490. A hidden
        // column's width is not touched.
        if (shown)
            grid.setColWidthTwips(c, d.width + 50);
    }
    applyLook(grid, look);
    // Comes last because the fit to contents depends on the captions and fonts set above.
    if (sizeColumns)
        grid.autoSize();
}

} // namespace

int gridLineStyle(const Grid& grid)
{
    const QVariant v = grid.property("gridLineStyle");
    // Before any look is applied the property is missing, so the answer comes from showGrid: style
    // 8 with lines, 0 without.
    return v.isValid() ? v.toInt() : (grid.showGrid() ? kDefaultGridLineStyle : 0);
}

GridLayoutRead readGridLayout(Connection& cn, const QString& report)
{
    GridLayoutRead read;
    GridFormatStore store(cn);
    if (store.loadDesign(report, &read.design, true)) {
        read.look = store.loadFormat(report);
        // A missing look is no failure: loadFormat() then leaves the error empty, and the design
        // is used with the default look.
        read.ok = read.look || store.error().isEmpty();
    }
    if (!read.ok)
        read.error = store.error();
    return read;
}

void putGridLayout(Grid& grid, const GridLayoutRead& layout, Connection& cn, const QString& report, bool sizeColumns)
{
    if (!layout.ok)
        return;
    if (!layout.design.isEmpty()) {
        putDesign(grid, layout.design, layout.look, sizeColumns);
        return;
    }
    // The first design: the grid's columns, seeded when nothing waits.
    const QVector<ColumnDesign> first = designOfGrid(grid);
    // The write may run after this call has returned, so report and columns are captured by value
    // and the grid is not referred to.
    platform::writeSetting(cn, [report, first](Connection& c) { return GridFormatStore(c).seedDesign(report, first); });
    putDesign(grid, first, layout.look, sizeColumns);
}

bool applyGridLayout(Connection& cn, Grid& grid, const QString& report, QString* error, bool sizeColumns)
{
    GridLayoutRead layout = readGridLayout(cn, report);
    if (layout.ok && layout.design.isEmpty()) {
        // The first design, seeded from the grid as it stands.
        layout.design = designOfGrid(grid);
        GridFormatStore store(cn);
        // Seeding comes before putDesign(), so a failed write returns with the grid unchanged.
        if (!store.seedDesign(report, layout.design)) {
            layout.ok = false;
            layout.error = store.error();
        }
    }
    if (!layout.ok) {
        if (error)
            *error = layout.error;
        return false;
    }
    putDesign(grid, layout.design, layout.look, sizeColumns);
    return true;
}

QVector<ColumnKept> columnsOf(const Grid& grid, int count)
{
    // A count beyond the grid is cut to its columns: 20 on a grid of 12 gives 12.
    const int cols = count > 0 ? std::min(count, grid.cols()) : grid.cols();
    QVector<ColumnKept> columns;
    for (int c = 0; c < cols; ++c)
        columns.push_back(
            {grid.fixedRows() > 0 ? grid.textMatrix(0, c) : QString(), grid.colWidthTwips(c), grid.colHidden(c)});
    return columns;
}

bool saveColumns(Connection& cn, const QString& report, const QVector<ColumnKept>& columns)
{
    GridFormatStore store(cn);
    bool all = true;
    // saveColumn() stands before "&& all" so that it still runs after an earlier failure; the
    // other way round, the first failure would skip the remaining columns. Each column has its own
    // transaction, so those that succeed stay stored.
    for (int c = 0; c < columns.size(); ++c)
        all = store.saveColumn(report, c, columns[c].caption, columns[c].widthTwips, columns[c].hidden) && all;
    return all;
}

bool saveGridLayout(Connection& cn, const Grid& grid, const QString& report, int count)
{
    return saveColumns(cn, report, columnsOf(grid, count));
}

} // namespace report_output
