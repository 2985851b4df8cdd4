#include "GridLayout.h"

#include "GridFormatStore.h"
#include "platform/Colors.h"
#include "platform/grid/Grid.h"

#include <QHeaderView>
#include <QPalette>

namespace report_output {

namespace {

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
        if (f->foreColor != 0)
            pal.setColor(QPalette::Text, Colors::fromOleColor(f->foreColor));
        pal.setColor(QPalette::Base, f->backColor != 0 ? Colors::fromOleColor(f->backColor) : QColor(Qt::white));
        grid.setPalette(pal);
        headFont = font;
        if (f->fontSize - 1 > 0)
            headFont.setPointSizeF(f->fontSize - 1);
    }
    headFont.setBold(true);
    grid.horizontalHeader()->setFont(headFont);
    if (grid.fixedRows() > 0)
        model->setRowBold(0, true);
}

} // namespace

int gridLineStyle(const Grid& grid)
{
    const QVariant v = grid.property("gridLineStyle");
    return v.isValid() ? v.toInt() : (grid.showGrid() ? kDefaultGridLineStyle : 0);
}

bool applyGridLayout(Connection& cn, Grid& grid, const QString& report, QString* error, bool sizeColumns)
{
    GridFormatStore store(cn);
    auto failed = [&] {
        if (error)
            *error = store.error();
        return false;
    };
    QVector<ColumnDesign> rows;
    if (!store.loadDesign(report, &rows, true))
        return failed();
    const int cols = grid.cols();
    if (rows.isEmpty()) {
        for (int c = 0; c < cols; ++c) {
            ColumnDesign d;
            d.srno = c;
            d.colno = c;
            d.field = grid.fixedRows() > 0 ? grid.textMatrix(0, c) : QString();
            d.width = grid.colDesignTwips(c);
            // A column the report hides, or has given no width, stays hidden.
            d.show = d.width > 0 && !grid.colHidden(c);
            rows.push_back(d);
        }
        if (!store.seedDesign(report, rows))
            return failed();
    }
    for (const ColumnDesign& d : rows) {
        if (!d.srno.isValid() || d.srno.isNull())
            continue;
        const int c = d.srno.toInt();
        if (c < 0 || c >= cols)
            continue;
        if (grid.fixedRows() > 0)
            grid.setTextMatrix(0, c, d.field);
        const bool shown = !d.show.isValid() || d.show.isNull() || d.show.toBool();
        grid.setColHidden(c, !shown);
        if (shown)
            grid.setColWidthTwips(c, d.width + 50);
    }
    const std::optional<GridFormat> look = store.loadFormat(report);
    if (!look && !store.error().isEmpty())
        return failed();
    applyLook(grid, look);
    if (sizeColumns)
        grid.autoSize();
    return true;
}

bool saveGridLayout(Connection& cn, const Grid& grid, const QString& report, int count)
{
    GridFormatStore store(cn);
    const int cols = count > 0 ? std::min(count, grid.cols()) : grid.cols();
    bool all = true;
    for (int c = 0; c < cols; ++c) {
        const QString caption = grid.fixedRows() > 0 ? grid.textMatrix(0, c) : QString();
        all = store.saveColumn(report, c, caption, grid.colWidthTwips(c), grid.colHidden(c)) && all;
    }
    return all;
}

} // namespace report_output
