#include "GridPrint.h"

#include "print/Printers.h"
#include "Ui.h"
#include "grid/Grid.h"
#include "print/DrawTarget.h"
#include "print/PrinterTarget.h"

#include <QDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace report_output {

double marginTwips(const QString& inches)
{
    bool ok = false;
    const double v = inches.trimmed().toDouble(&ok);
    return ok ? v * 1440.0 : 0.0;
}

GridPrintSource GridPrintSource::fromGrid(const Grid& grid)
{
    GridPrintSource src;
    const GridModel* m = grid.gridModel();
    for (int c = 0; c < grid.cols(); ++c) {
        if (grid.colHidden(c) || grid.colWidth(c) <= 0)
            continue;
        Qt::Alignment a = m->alignment(c) & Qt::AlignHorizontal_Mask;
        src.columns.append({double(grid.colWidthTwips(c)), a ? a : Qt::AlignLeft, c});
    }
    for (int r = 0; r < grid.rows(); ++r) {
        Row row;
        bool allBold = true;
        for (const Column& col : src.columns) {
            row.cells << grid.textMatrix(r, col.gridCol);
            allBold = allBold && m->bold(r, col.gridCol);
            if (grid.isDataRow(r)) {
                const QVariant a = m->data(m->cellIndex(r, col.gridCol), Qt::TextAlignmentRole);
                const Qt::Alignment h = Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask;
                row.aligns << (h ? h : Qt::Alignment(Qt::AlignLeft));
            }
        }
        row.bold = !src.columns.isEmpty() && allBold;
        if (grid.isDataRow(r))
            src.rows.append(row);
        else
            src.headings.append(row);
    }
    const QFont f = grid.font();
    src.fontName = f.family();
    src.fontSize = f.pointSizeF() > 0 ? f.pointSizeF() : 8.25;
    return src;
}

namespace {

// The text cut at the end until it fits the width.
QString fitted(const DrawTarget& t, QString text, double width)
{
    while (!text.isEmpty() && t.textWidth(text) > width)
        text.chop(1);
    return text;
}

class PageWriter {
public:
    PageWriter(const GridPrintSource& src, DrawTarget& t, double scale, double left)
        : m_src(src), m_t(t), m_scale(scale), m_left(left)
    {
        m_t.setFontName(src.fontName);
        m_t.setFontSize(src.fontSize * scale);
        m_t.setFontBold(false);
        m_t.setFontItalic(false);
        m_t.setFontUnderline(false);
        m_t.setFillStyle(1);
        m_pad = kCellPadding * scale;
        m_rowHeight = m_t.textHeight() + 2 * m_pad;
    }

    double rowHeight() const { return m_rowHeight; }

    void row(const GridPrintSource::Row& row, double y, bool heading)
    {
        m_t.setFontBold(heading || row.bold);
        double x = m_left;
        for (int i = 0; i < m_src.columns.size(); ++i) {
            const double w = m_src.columns[i].width * m_scale;
            m_t.line(x, y, x + w, y + m_rowHeight, true);
            const QString text = fitted(m_t, row.cells.value(i), w - 2 * m_pad);
            if (!text.isEmpty()) {
                const Qt::Alignment a = heading ? Qt::AlignHCenter
                                                : (i < row.aligns.size() ? row.aligns[i] : m_src.columns[i].align);
                const double tw = m_t.textWidth(text);
                double tx = x + m_pad;
                if (a & Qt::AlignRight)
                    tx = x + w - m_pad - tw;
                else if (a & Qt::AlignHCenter)
                    tx = x + (w - tw) / 2;
                m_t.setCurrentX(tx);
                m_t.setCurrentY(y + m_pad);
                m_t.print(text);
            }
            x += w;
        }
        m_t.setFontBold(false);
    }

private:
    const GridPrintSource& m_src;
    DrawTarget& m_t;
    double m_scale;
    double m_left;
    double m_pad = 0;
    double m_rowHeight = 0;
};

} // namespace

GridPrintResult drawGrid(const GridPrintSource& src, DrawTarget& target, const QSizeF& pageTwips,
                         double lrMargin, double tbMargin)
{
    GridPrintResult res;
    double total = 0;
    for (const auto& c : src.columns)
        total += c.width;
    const double across = pageTwips.width() - 2 * lrMargin;
    if (total > across && across > 0)
        res.scale = across / total;

    PageWriter w(src, target, res.scale, lrMargin);
    const double bottom = pageTwips.height() - tbMargin;
    double y = tbMargin;
    auto headings = [&] {
        for (const auto& h : src.headings) {
            w.row(h, y, true);
            y += w.rowHeight();
        }
    };
    res.pages = 1;
    headings();
    int onPage = 0;
    for (const auto& r : src.rows) {
        if (onPage > 0 && y + w.rowHeight() > bottom) {
            target.newPage();
            ++res.pages;
            y = tbMargin;
            onPage = 0;
            headings();
        }
        w.row(r, y, false);
        y += w.rowHeight();
        ++onPage;
    }
    return res;
}

bool printGridOnPrinter(const Grid& grid, const GridPrintJob& job, QString* error)
{
    QPrinter& printer = Printers::current();
    if (job.showDialog) {
        QPrintDialog dlg(&printer);
        dlg.setObjectName(QStringLiteral("PrintDialog"));
        if (Ui::showModal(&dlg) != QDialog::Accepted)
            return true;
    }
    // The job's orientation and name last as long as the job.
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    const QString docNameBefore = printer.docName();
    printer.setPageOrientation(job.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(job.docName);

    bool ok = true;
    {
        PrinterTarget target(&printer);
        drawGrid(GridPrintSource::fromGrid(grid), target, Printers::pageSizeTwips(), job.lrMargin, job.tbMargin);
        ok = target.endDoc() && target.error().isEmpty();
        if (!ok && error)
            *error = target.error().isEmpty() ? QStringLiteral("The grid could not be printed.") : target.error();
    }
    printer.setPageOrientation(before);
    printer.setDocName(docNameBefore);
    return ok;
}

} // namespace report_output
