/*
 * Works out how wide a grid's columns print and shrinks pages whose table is too wide.
 * withPrintWidths returns a copy of the grid with new widths, shownWidth adds them up and
 * scaleToFit turns the sum into a scale. ScaledPageSink then lets a layout draw in unscaled units:
 * its target multiplies positions and font sizes by the scale on the way to the real page and
 * divides measured sizes by it on the way back.
 */
#include "PrintWidths.h"

#include "core/work/LongWork.h"
#include "platform/print/DrawTarget.h"

#include <algorithm>
#include <vector>

namespace report_output {

namespace {

// The few longest texts of a column (by characters) and whether each is bold.
struct Candidate {
    qsizetype length = -1;
    QString text;
    bool bold = false;
};

// The list stays sorted, longest first, with at most four entries. With lengths 9, 7, 7, 5 a new
// text of 7 goes in behind its equals and the 5 drops out.
void consider(QList<Candidate>& best, const QString& text, bool bold)
{
    constexpr int kKept = 4;
    if (text.isEmpty())
        return;
    // Once the list is full, a text no longer than its last entry changes nothing, so most rows of
    // a long grid cost one comparison.
    if (best.size() == kKept && text.size() <= best.last().length)
        return;
    const auto at = std::find_if(best.begin(), best.end(), [&](const Candidate& c) { return text.size() > c.length; });
    best.insert(at, {text.size(), text, bold});
    if (best.size() > kKept)
        best.removeLast();
}

} // namespace

GridSnapshot withPrintWidths(const GridSnapshot& grid, const TextMeasure& measure, double padding)
{
    GridSnapshot out = grid;
    const int cols = out.colCount();
    const auto measured = [&](int c) {
        const GridSnapshot::Column& col = out.columns[c];
        return !col.hidden && col.width > 0; // a column dragged shut on the screen stays out
    };
    // Each column's longest texts, plain and bold, the rows read once. In a
    // long work (a year's register printed or previewed) the work is told
    // how far the reading has come, so that its window goes on.
    std::vector<QList<Candidate>> longest(size_t(std::max(cols, 0))), boldLongest(longest.size());
    work::Progress* progress = work::Progress::current();
    constexpr int kPart = 2048;
    for (int r = grid.fixedRows; r < grid.rowCount(); ++r) {
        // Asked at the first row read and at every 2048th after it, ahead of the hidden-row test
        // so that a hidden row cannot swallow the call. When tell gives false, the copy goes back
        // with its widths still unchanged, since they are set only in the last loop.
        if (progress && (r - grid.fixedRows) % kPart == 0
            && !progress->tell(QStringLiteral("Measuring the columns"), r, grid.rowCount()))
            return out;
        if (grid.hiddenRow(r))
            continue;
        const GridSnapshot::Row& row = grid.rows[r];
        // A row may hold fewer texts than the grid has columns.
        for (int c = 0; c < cols && c < row.texts.size(); ++c) {
            if (!measured(c))
                continue;
            const QString& text = row.texts[c];
            // Bold texts get a list of their own, because a bold text can print wider than a
            // longer plain one.
            if (!row.styles.empty() && grid.style(r, c).bold)
                consider(boldLongest[size_t(c)], text, true);
            else
                consider(longest[size_t(c)], text, false);
        }
    }
    for (int c = 0; c < cols; ++c) {
        if (!measured(c))
            continue;
        GridSnapshot::Column& col = out.columns[c];
        double need = 0;
        // Heading lines are all measured, and in bold. A caption breaks at its line feeds, so only
        // its widest line counts, not the whole text.
        for (int r = 0; r < grid.fixedRows && r < grid.rowCount(); ++r) {
            QString caption = grid.text(r, c);
            caption.remove(QLatin1Char('\r'));
            for (const QString& line : caption.split(QLatin1Char('\n')))
                if (!line.isEmpty())
                    need = std::max(need, measure(line, true) + padding);
        }
        // The character count only picks the candidates; the measured width decides, as a few wide
        // letters can take more room than many narrow ones.
        for (const QList<Candidate>* list : {&longest[size_t(c)], &boldLongest[size_t(c)]})
            for (const Candidate& k : *list)
                need = std::max(need, measure(k.text, k.bold) + padding);
        // With a designed width of 1200, a text of 1300 and padding of 100 give 1400, while a need
        // of 900 leaves 1200. The screen width plays no part.
        col.width = std::max(col.designed(), need);
    }
    return out;
}

double shownWidth(const GridSnapshot& grid)
{
    double total = 0;
    for (const GridSnapshot::Column& col : grid.columns)
        if (!col.hidden && col.width > 0)
            total += col.width;
    return total;
}

// A table 12000 wide with 9000 across gives 0.75. A narrower table is not enlarged, and a room of
// 0 or less gives 1.
double scaleToFit(double tableWidth, double across)
{
    return tableWidth > across && across > 0 ? across / tableWidth : 1.0;
}

// Draws on the page under it at the scale: its own font, colour, line
// width and position are carried over before each drawing or measuring.
class ScaledPageSink::Target : public DrawTarget {
public:
    Target(DrawTarget* inner, double scale) : m_inner(inner), m_scale(scale) {}
    void setInner(DrawTarget* inner) { m_inner = inner; }

    double textWidth(const QString& text) const override
    {
        carryFont();
        // Goes back in the layout's units: 300 measured on the page at scale 0.5 is 600 to the
        // layout.
        return m_inner->textWidth(text) / m_scale;
    }
    double textHeight(const QString& text) const override
    {
        carryFont();
        return m_inner->textHeight(text) / m_scale;
    }
    void drawPicture(const QImage& picture, double x, double y, double w, double h) override
    {
        // One missing measure replaces both. The default size is set before scaling, so the
        // picture shrinks with the rest of the page.
        if (w <= 0 || h <= 0) {
            // The picture's own size in twips, at the screen's 96 pixels an inch.
            w = picture.width() * 15.0;
            h = picture.height() * 15.0;
        }
        m_inner->drawPicture(picture, x * m_scale, y * m_scale, w * m_scale, h * m_scale);
    }

protected:
    void drawText(double x, double y, const QString& text) override
    {
        carryFont();
        m_inner->setForeColor(foreColor());
        m_inner->setCurrentX(x * m_scale);
        m_inner->setCurrentY(y * m_scale);
        m_inner->print(text);
    }
    void drawLine(double x1, double y1, double x2, double y2, bool box) override
    {
        m_inner->setForeColor(foreColor());
        // The pen width is handed over unscaled; only the end points shrink.
        m_inner->setDrawWidth(drawWidth());
        m_inner->setFillStyle(fillStyle());
        m_inner->line(x1 * m_scale, y1 * m_scale, x2 * m_scale, y2 * m_scale, box);
    }

private:
    void carryFont() const
    {
        m_inner->setFontName(fontName());
        m_inner->setFontSize(fontSize() * m_scale);
        m_inner->setFontBold(fontBold());
        m_inner->setFontItalic(fontItalic());
        m_inner->setFontUnderline(fontUnderline());
    }

    DrawTarget* m_inner;
    double m_scale;
};

// A scale of 0 or less becomes 1, since sizes are divided by it. The page's font size is divided
// here because carryFont multiplies it again: 9 points at 0.75 are kept as 12 and drawn as 9. An
// inner sink without a page yet skips this, and openNextPage supplies the page later.
ScaledPageSink::ScaledPageSink(PageSink& inner, double scale)
    : m_inner(inner), m_scale(scale > 0 ? scale : 1.0), m_target(std::make_unique<Target>(inner.page(), m_scale))
{
    if (DrawTarget* p = inner.page()) {
        m_target->setFontName(p->fontName());
        m_target->setFontSize(p->fontSize() / m_scale);
        m_target->setForeColor(p->foreColor());
    }
}

ScaledPageSink::~ScaledPageSink() = default;

// One target serves all pages; openNextPage only changes the page it draws on.
DrawTarget* ScaledPageSink::page() { return m_target.get(); }

QSizeF ScaledPageSink::pageSize() const { return m_inner.pageSize() / m_scale; }

bool ScaledPageSink::openNextPage()
{
    if (!m_inner.newPage()) {
        // The inner sink's error is copied so that a drawing that knows only this sink can read
        // it.
        setError(m_inner.error());
        return false;
    }
    m_target->setInner(m_inner.page());
    m_target->setCurrentX(0);
    m_target->setCurrentY(0);
    return true;
}

} // namespace report_output
