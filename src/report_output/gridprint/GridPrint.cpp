/*
 * Lays a snapshot of a grid out on the pages of a sink and runs that as a printer job that can be
 * cancelled. printGridInWork runs a print function as long work and tells the user the outcome;
 * printGridOnPrinter is such a function, which picks the printer, takes the snapshot and has
 * runPrint call drawGrid. drawGrid settles the columns, their widths and one scale for the whole
 * print, then PageWriter draws row by row. The font belongs to the page, so begin has to run on
 * each new page before a row is drawn there.
 */
#include "GridPrint.h"

#include "core/work/LongWork.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/DrawTarget.h"
#include "platform/print/Printers.h"
#include "report_output/print/PageDraw.h"
#include "report_output/print/PageSink.h"
#include "report_output/print/PrintRun.h"
#include "report_output/print/PrintWidths.h"
#include "report_output/print/PrinterChoice.h"
#include "report_output/request/GridInWork.h"

namespace report_output {

double marginTwips(const QString& inches)
{
    bool ok = false;
    const double v = inches.trimmed().toDouble(&ok);
    return ok ? v * 1440.0 : 0.0;
}

namespace {

// The text cut at the end until it fits the width.
QString fitted(const DrawTarget& t, QString text, double width)
{
    // Measures again after each character dropped. The result may be empty, as it is whenever the
    // width is negative.
    while (!text.isEmpty() && t.textWidth(text) > width)
        text.chop(1);
    return text;
}

// Keeps references to the snapshot and the column list, so both must outlive it. The padding
// shrinks with the columns: 45 twips at a scale of 0.5 become 22.5.
class PageWriter {
public:
    PageWriter(const GridSnapshot& src, const QList<int>& columns, double scale, double left)
        : m_src(src), m_columns(columns), m_scale(scale), m_left(left), m_pad(kCellPadding * scale)
    {
    }

    // Sets the page's font for the grid (every new page of the sink).
    void begin(DrawTarget& t)
    {
        t.setFontName(m_src.fontName);
        t.setFontSize(m_src.fontSize * m_scale);
        t.setFontBold(false);
        t.setFontItalic(false);
        t.setFontUnderline(false);
        // Needs the font set above. All rows share this height: a text height of 200 twips at full
        // scale gives 200 + 2 * 45 = 290.
        m_rowHeight = t.textHeight() + 2 * m_pad;
    }

    double rowHeight() const { return m_rowHeight; }

    void row(DrawTarget& t, int r, double y)
    {
        const bool heading = !m_src.isDataRow(r);
        // Starts false without columns, as the loop would otherwise count an empty row as all
        // bold. A single cell that is not bold makes the row regular.
        bool bold = !m_columns.isEmpty();
        for (int c : m_columns)
            bold = bold && m_src.style(r, c).bold;
        t.setFontBold(heading || bold);
        double x = m_left;
        for (int c : m_columns) {
            const double w = m_src.columns[c].width * m_scale;
            const GridSnapshot::Column& col = m_src.columns[c];
            // Every cell gets a border; boxed only decides its colour.
            drawBox(t, QRectF(x, y, w, m_rowHeight), LineStyle{1, col.boxed ? col.boxColor : 0});
            // Cut after the row's weight is set, so the width measured is that of the text as
            // printed.
            const QString text = fitted(t, m_src.text(r, c), w - 2 * m_pad);
            if (!text.isEmpty()) {
                const Qt::Alignment a = heading ? Qt::AlignHCenter : m_src.shownAlignment(r, c);
                const double tw = t.textWidth(text);
                double tx = x + m_pad;
                if (a & Qt::AlignRight)
                    tx = x + w - m_pad - tw;
                else if (a & Qt::AlignHCenter)
                    tx = x + (w - tw) / 2;
                t.setCurrentX(tx);
                t.setCurrentY(y + m_pad);
                t.print(text);
            }
            x += w;
        }
        t.setFontBold(false);
    }

private:
    const GridSnapshot& m_src;
    const QList<int>& m_columns;
    double m_scale;
    double m_left;
    double m_pad;
    double m_rowHeight = 0;
};

} // namespace

GridPrintResult drawGrid(const GridSnapshot& shown, PageSink& sink, double lrMargin, double tbMargin)
{
    GridPrintResult res;
    // The columns at their designed widths, widened where a text needs it
    // in the grid's font on the page (a little slack for a shrunk font's rounding).
    DrawTarget& measure = *sink.page();
    measure.setFontName(shown.fontName);
    measure.setFontSize(shown.fontSize);
    // Widths are measured at the full font size, before any shrinking. The callback changes the
    // page's bold setting, which begin resets afterwards.
    const GridSnapshot src = withPrintWidths(shown, [&measure](const QString& text, bool bold) {
        measure.setFontBold(bold);
        return measure.textWidth(text);
    }, 2 * kCellPadding + 30);
    QList<int> columns;
    double total = 0;
    for (int c = 0; c < src.colCount(); ++c) {
        if (src.columns[c].hidden || src.columns[c].width <= 0)
            continue;
        columns.append(c);
        total += src.columns[c].width;
    }
    const QSizeF pageTwips = sink.pageSize();
    const double across = pageTwips.width() - 2 * lrMargin;
    // Columns of 15000 twips on 12000 give a scale of 0.8, and a 10 point font prints at 8.
    // Margins that leave no width keep the scale at 1, since it would otherwise be zero or
    // negative.
    if (total > across && across > 0)
        res.scale = across / total;

    PageWriter w(src, columns, res.scale, lrMargin);
    w.begin(*sink.page());
    const double bottom = pageTwips.height() - tbMargin;
    double y = tbMargin;
    auto headings = [&] {
        // The second condition covers a grid with fewer rows than its fixed count.
        for (int r = 0; r < src.fixedRows && r < src.rowCount(); ++r) {
            w.row(*sink.page(), r, y);
            y += w.rowHeight();
        }
    };
    // The sink's current page counts from the start, so a grid without data rows still gives one
    // page with its headings.
    res.pages = 1;
    headings();
    work::Progress* progress = work::Progress::current();
    QString step = QStringLiteral("Printing: page 1");
    int onPage = 0;
    for (int r = src.fixedRows; r < src.rowCount(); ++r) {
        // progress is null outside long work. Otherwise a false answer means the work was
        // cancelled, and the row is not drawn.
        if (progress && !progress->tell(step, r, src.rowCount())) {
            res.failed = true;
            return res;
        }
        // onPage is 0 here only before the very first data row, since a new page gets its row at
        // once. Without this test a first row too tall for the page would leave page 1 with
        // headings alone.
        if (onPage > 0 && y + w.rowHeight() > bottom) {
            if (!sink.newPage()) {
                res.failed = true;
                return res;
            }
            // Named before the count goes up, hence the + 1: after page 1 it says page 2.
            step = QStringLiteral("Printing: page %1").arg(res.pages + 1);
            w.begin(*sink.page());
            ++res.pages;
            y = tbMargin;
            onPage = 0;
            headings();
        }
        w.row(*sink.page(), r, y);
        y += w.rowHeight();
        ++onPage;
    }
    return res;
}

bool printGridOnPrinter(const Grid& grid, const GridPrintJob& job, QString* error)
{
    if (!job.printer.isEmpty())
        Printers::select(job.printer);
    if (job.showDialog && !askPrinter(nullptr))
        return true;
    PrintRun run;
    run.orientation = job.orientation;
    run.docName = job.docName;
    run.failureText = QStringLiteral("The grid could not be printed.");
    run.showMessages = false; // the window says it
    // Inside the long work that prints it (printGridInWork): read a part at a time.
    SnapshotHere read;
    // The whole grid is read before the job starts, and the drawing uses only this copy.
    read.grid = snapshotInWork(grid);
    const GridSnapshot& snapshot = read.grid;
    const PrintRunResult done = runPrint(
        run, [&](PageSink& sink, QString*) { return !drawGrid(snapshot, sink, job.lrMargin, job.tbMargin).failed; },
        error);
    return done == PrintRunResult::Done;
}

void printGridInWork(work::LongWork& work, const std::function<bool(QString* error)>& print)
{
    QString error;
    bool printed = false;
    // print runs inside runHere, so printed and error are final when it returns.
    const work::LongWork::Outcome outcome = work.runHere([&](work::Progress&) { printed = print(&error); });
    if (outcome == work::LongWork::Outcome::Ended)
        return; // the program ends: nothing is told
    // A cancel that came too late to stop the job is not mentioned, as the grid was printed.
    if (outcome == work::LongWork::Outcome::Cancelled && !printed)
        Ui::MsgBox(printCancelledText(), Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Cancelled"));
    else if (!printed)
        Ui::MsgBox(error, Ui::Icon::Critical);
}

} // namespace report_output
