/*
 * Turns a report grid into the text lines and control codes for a dot-matrix printer. The
 * constructor copies the grid at print widths and fits pitch or columns to the paper;
 * BuildDraftText then empties the buffer and fills it, either from one run of rows or entry by
 * entry. Both builders write a page heading before rows, because the heading works out m_colStart,
 * which the rows are padded with. They share m_lineCount as the measure of a full page: a heading
 * restarts it, rows and rules raise it, and kPageFull calls for a new page.
 */
#include "DraftReport.h"

#include "core/routines/Numbers.h"
#include "core/routines/Scramble.h"
#include "core/work/LongWork.h"
#include "platform/print/PrinterCodes.h"
#include "report_output/print/DraftText.h"
#include "report_output/print/PrintWidths.h"

#include <cmath>

namespace report_output {

namespace {

// Lets a run of hidden columns share one bar: a line that already ends in one gets no second.
bool endsInBar(const QString& line) { return TrimSpaces(line).endsWith(QLatin1Char('|')); }

QString pad(int align, QString text, int start, int width, const QString& lineSoFar)
{
    return PadGridText(align, text, start, width, lineSoFar, QString());
}

} // namespace

int DraftReport::charWidth(const GridSnapshot::Column& column) { return int(CInt(column.width / 100.0)); }

// Text measures 100 units a character, the scale charWidth divides by, so widths come back as
// counts of characters.
GridSnapshot DraftReport::printColumns(const GridSnapshot& grid)
{
    return withPrintWidths(grid, [](const QString& text, bool) { return 100.0 * text.size(); }, 100);
}

DraftReport::DraftReport(const GridSnapshot& grid, const GridReportRequest& request)
    : m_req(request), m_pitch(request.sizeText)
{
    setSource(grid);
}

void DraftReport::setSource(const GridSnapshot& grid)
{
    m_src = printColumns(grid);
    m_colStart = QList<int>(m_src.columns.size(), 0);
    fitToPaper();
}

// Tries the pitches from the one asked for upwards and keeps the first that fits. On 8 inches, six
// shown columns of 90 characters need 95 with their separators: pitch 10 holds 80 and pitch 12
// holds 96, so 12 is used. A paper width of 0 or less changes nothing.
void DraftReport::fitToPaper()
{
    if (m_req.draftPaperWidth <= 0)
        return;
    const double inches = draftPaperInches(m_req.draftPaperWidth);
    int shown = 0;
    for (const GridSnapshot::Column& col : m_src.columns)
        shown += col.hidden ? 0 : 1;
    auto fits = [&](int pitch) { return lineChars() + std::max(shown - 1, 0) <= int(inches * pitch); };
    const int asked = int(Val(m_pitch));
    for (int pitch : {10, 12, 15, 17}) {
        if (pitch < asked)
            continue;
        if (fits(pitch)) {
            m_pitch = QString::number(pitch);
            return;
        }
    }
    // Narrower columns at the narrowest pitch, each keeping a character.
    m_pitch = QStringLiteral("17");
    // Separators cannot shrink, so only the characters are scaled. Six shown columns of 200
    // characters on 8 inches have 136 - 5 = 131 places, a factor of 0.655; a width of 3000 becomes
    // 1965 and is cut to 1900, or 19 characters.
    const double across = int(inches * 17) - std::max(shown - 1, 0);
    const double factor = across / std::max(lineChars(), 1);
    for (GridSnapshot::Column& col : m_src.columns)
        if (!col.hidden)
            col.width = std::max(100.0, std::floor(col.width * factor / 100.0) * 100.0);
}

int DraftReport::lineChars() const
{
    int n = 0;
    for (int c = 0; c < m_src.colCount(); ++c)
        if (!m_src.columns.at(c).hidden)
            n += charWidth(c);
    return n;
}

int DraftReport::extraColumns(int offset) const
{
    const int cols = m_src.colCount();
    return m_req.separateColumns ? 2 * cols - offset : cols - 1;
}

void DraftReport::append(const QString& line, bool counted)
{
    m_lines.append(line);
    if (counted)
        ++m_lineCount;
}

// Hidden columns still count as separators here. Without columns the length would be -1, so it is
// held at 0.
void DraftReport::DraftRule(QChar kind)
{
    const int n = lineChars() + m_src.colCount() - 1;
    append(QString(std::max(n, 0), kind == QLatin1Char('D') ? QLatin1Char('=') : QLatin1Char('-')));
}

// The rule's own line is counted by append, so rule(1) moves the count by two.
void DraftReport::rule(int extraCount)
{
    DraftRule(QLatin1Char('S'));
    m_lineCount += extraCount;
}

void DraftReport::AddFormFeed() { append(PrinterCodes::formFeed(), false); }

void DraftReport::newPage(int headingMode)
{
    AddFormFeed();
    ++m_pageNo;
    DraftPageHeading(headingMode);
}

void DraftReport::DraftPageHeading(int mode)
{
    const int cols = m_src.colCount();
    const int chars = lineChars();

    // Where each column's field starts.
    for (int i = 1; i < cols; ++i) {
        // Each later start adds the width before it less one: widths 20, 8, 12 and 10 give starts
        // 0, 1, 8 and 19. A hidden column moves the next start back by one instead.
        if (i == 1)
            m_colStart[i] = 1;
        else if (m_src.columns.at(i - 1).hidden)
            m_colStart[i] = m_colStart[i - 1] - 1;
        else
            m_colStart[i] = m_colStart[i - 1] + charWidth(i - 1) - 1;
    }

    m_lineCount = 0;
    DraftHeadingLayout at;
    at.lineChars = chars;
    at.dateColumn = extraColumns(2) + chars - 29;
    at.pageColumn = extraColumns(1) + chars - 15;
    at.pageNo = m_pageNo;
    at.firstPage = mode == 0;
    for (const QString& line : draftPageHeading(m_req.heading, m_req.show, at))
        append(line);

    DraftRule(QLatin1Char('D'));

    // Captions, split over two lines where a caption holds a line break.
    int capRow = 0;
    if (m_pageNo > 1 && m_req.secondPageHeadLine > 0)
        capRow = m_req.secondPageHeadLine;
    const QString bar = m_req.separateColumns ? QStringLiteral("|") : QStringLiteral(" ");

    QString first;
    if (cols > 0 && !m_src.columns.at(0).hidden)
        first = pad(GridAlign::LeftCentre, m_src.text(capRow, 0), 0, charWidth(0), {});
    QString second(first.size(), QLatin1Char(' '));
    bool twoLines = false;
    for (int i = 1; i < cols; ++i) {
        const GridSnapshot::Column& col = m_src.columns.at(i);
        if (col.hidden) {
            if (!endsInBar(first))
                first += bar;
            if (!endsInBar(second))
                second += bar;
            continue;
        }
        // A hidden column before this one has already left its bar, so a space stands here instead
        // of a second one.
        const QString sep = m_req.separateColumns && !m_src.columns.at(i - 1).hidden ? QStringLiteral("|")
                                                                                     : QStringLiteral(" ");
        const QString cap = m_src.text(capRow, i);
        QString part1 = cap;
        QString part2(cap.size(), QLatin1Char(' '));
        const qsizetype lf = cap.indexOf(QLatin1Char('\n'));
        if (lf >= 0) {
            twoLines = true;
            // The character before the line feed goes too, which removes the carriage return of a
            // CR LF pair: "Amount\r\nDue" gives "Amount" and "Due".
            part1 = cap.left(std::max<qsizetype>(lf - 1, 0));
            part2 = cap.mid(lf + 1);
        }
        const int w = charWidth(i);
        const QString before = first;
        first += sep + pad(col.align, part1, m_colStart.at(i), w, before);
        second += sep + pad(col.align, part2, m_colStart.at(i), w, first);
    }
    append(first);
    if (twoLines)
        append(second);

    DraftRule(QLatin1Char('S'));
}

QString DraftReport::normalRow(int r) const
{
    QString line;
    const int cols = m_src.colCount();
    if (cols > 0 && !m_src.columns.at(0).hidden)
        line = pad(GridAlign::LeftCentre, m_src.text(r, 0), 0, charWidth(0), {});
    for (int i = 1; i < cols; ++i) {
        const GridSnapshot::Column& col = m_src.columns.at(i);
        if (col.hidden) {
            if (!endsInBar(line))
                line += m_req.separateColumns ? QLatin1Char('|') : QLatin1Char(' ');
            continue;
        }
        const QString before = line;
        QString piece = pad(col.align, m_src.text(r, i), m_colStart.at(i), charWidth(i), before);
        // The codes go around the field after padding, so they take nothing from its width.
        if (m_src.style(r, i).bold)
            piece = PrinterCodes::boldOn() + piece + PrinterCodes::boldOff();
        if (m_req.separateColumns)
            line += (m_src.columns.at(i - 1).hidden ? QString() : QStringLiteral("|")) + piece;
        else
            line += QLatin1Char(' ') + piece;
    }
    return line;
}

// Unlike normalRow, this keeps column 0's own alignment, leaves no mark for hidden columns and
// ignores bold.
QString DraftReport::continuousRow(int r) const
{
    QString line;
    const int cols = m_src.colCount();
    if (cols > 0 && !m_src.columns.at(0).hidden)
        line = pad(m_src.columns.at(0).align, m_src.text(r, 0), 0, charWidth(0), {});
    for (int i = 1; i < cols; ++i) {
        const GridSnapshot::Column& col = m_src.columns.at(i);
        if (col.hidden)
            continue;
        const QString before = line;
        line += (m_req.separateColumns ? QLatin1Char('|') : QLatin1Char(' '))
                + pad(col.align, m_src.text(r, i), m_colStart.at(i), charWidth(i), before);
    }
    return line;
}

bool DraftReport::tellDone(int done) const
{
    if (!m_progress)
        return true;
    m_progress->done(done);
    return !m_progress->cancelled();
}

void DraftReport::buildNormal()
{
    DraftPageHeading(0);
    // The turn a full page or an "Eject" row asks for is taken before the
    // next row only, so no page holds the headings alone.
    int turnAhead = -1, rowsOnPage = 0;
    for (int r = 1; r < m_src.rowCount() && tellDone(r); ++r) {
        if (m_src.hiddenRow(r))
            continue;
        const QString data = m_src.data(r, 0);
        if (data == QLatin1String("Eject")) {
            if (rowsOnPage == 0)
                continue; // no row above it to end the page after
            append(QString(), false);
            DraftRule(QLatin1Char('S'));
            turnAhead = 0;
            continue;
        }
        // The value is also the heading mode of the new page: 0 after an "Eject" row gives the
        // first-page heading, 1 after a full page does not.
        if (turnAhead >= 0) {
            newPage(turnAhead);
            turnAhead = -1;
            rowsOnPage = 0;
        }
        if (data == QLatin1String("Line"))
            rule(1);
        append(normalRow(r), false);
        ++m_lineCount;
        ++rowsOnPage;
        if (data == QLatin1String("Line"))
            rule(1);
        if (m_req.separateRows)
            rule(1);
        // The test comes after the row, so the count can pass 64. A "Line" row with separate rows
        // adds 7, so one begun at 63 ends at 70, still within kLinesPerPage.
        if (m_lineCount >= kPageFull)
            turnAhead = 1;
    }
    // A cancelled run leaves the loop and comes here too, so its last page is also closed.
    rule(1);
    AddFormFeed();
}

void DraftReport::buildContinuous()
{
    bool first = true;
    for (int e = 0; e < m_req.entries.size() && tellDone(e); ++e) {
        if (m_req.selectEntry)
            setSource(m_req.selectEntry(e));
        // Only the last 30 characters of the old title are carried over. The new title stays in
        // m_req, so reportTitle gives that of the latest entry.
        if (m_req.flags.ledgerTitles)
            m_req.heading.title = QStringLiteral("Ledger of ") + m_req.entries.at(e) + m_req.heading.title.right(30);
        if (m_src.rowCount() < 2)
            continue; // an entry without a row prints nothing, as on the page
        if (m_req.eachEntryOnNewPage) {
            DraftPageHeading(first ? 0 : 1);
        } else {
            // The heading restarts the count, but here the entry continues a page already begun.
            // The old count is put back with 10 added for the heading, so 30 becomes 40.
            const int before = m_lineCount;
            DraftPageHeading(1);
            m_lineCount = before + 10;
        }
        first = false;
        bool turnAhead = false;
        for (int r = 1; r < m_src.rowCount() && tellDone(e); ++r) {
            if (m_src.hiddenRow(r))
                continue;
            if (turnAhead) {
                newPage(1);
                turnAhead = false;
            }
            const bool isLine = m_src.data(r, 0) == QLatin1String("Line");
            if (isLine)
                rule(1);
            append(continuousRow(r));
            if (isLine || m_req.separateRows)
                rule(1);
            turnAhead = m_lineCount >= kPageFull;
        }
        rule(1);
        // A page filled by the entry's last row is ended here, since the loop turns pages only
        // before a further row.
        if (m_req.eachEntryOnNewPage || m_lineCount >= kPageFull) {
            AddFormFeed();
            ++m_pageNo;
            m_lineCount = 0; // the next entry heads a new page
        }
    }
}

void DraftReport::BuildDraftText()
{
    m_lines.clear();
    m_lines.append(PrinterCodes::pitch(m_pitch));
    m_pageNo = 1;
    m_lineCount = 0;
    if (m_req.continuousMode())
        buildContinuous();
    else
        buildNormal();
}

} // namespace report_output
