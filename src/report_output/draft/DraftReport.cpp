#include "DraftReport.h"

#include "grid/Grid.h"
#include "print/DraftText.h"
#include "print/PrinterCodes.h"
#include "routines/Numbers.h"
#include "routines/Scramble.h"

namespace report_output {

namespace {

constexpr int kLeft = 1;
constexpr int kCentre = 4;
constexpr int kRight = 7;

bool endsInBar(const QString& line) { return TrimSpaces(line).endsWith(QLatin1Char('|')); }

int alignCode(Qt::Alignment a)
{
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        return kCentre;
    if (h & (Qt::AlignRight | Qt::AlignTrailing))
        return kRight;
    if (h & (Qt::AlignLeft | Qt::AlignLeading))
        return kLeft;
    return 9;
}

} // namespace

DraftSource DraftSource::fromGrid(const Grid& grid)
{
    DraftSource src;
    const GridModel* m = grid.gridModel();
    for (int c = 0; c < grid.cols(); ++c)
        src.columns.append({grid.colWidthTwips(c), grid.colHidden(c), alignCode(m->alignment(c))});
    for (int r = 0; r < grid.rows(); ++r) {
        Row row;
        for (int c = 0; c < grid.cols(); ++c) {
            row.cells << grid.textMatrix(r, c);
            row.bold << m->bold(r, c);
        }
        row.data = m->cellData(r, 0);
        // the view numbers its rows below the heading rows
        row.hidden = grid.isDataRow(r) && grid.isRowHidden(r - grid.fixedRows());
        src.rows.append(row);
    }
    return src;
}

int DraftSource::charWidth(int c) const { return int(CInt(columns.at(c).widthTwips / 100.0)); }

DraftReport::DraftReport(const DraftSource& source, const DraftOptions& options)
    : m_opt(options)
{
    setSource(source);
}

void DraftReport::setSource(const DraftSource& source)
{
    m_src = source;
    m_colStart = QList<int>(m_src.columns.size(), 0);
}

int DraftReport::lineChars() const
{
    int n = 0;
    for (int c = 0; c < m_src.columns.size(); ++c)
        if (!m_src.columns.at(c).hidden)
            n += m_src.charWidth(c);
    return n;
}

int DraftReport::extraColumns(int offset) const
{
    const int cols = int(m_src.columns.size());
    return m_opt.separateColumns ? 2 * cols - offset : cols - 1;
}

QString DraftReport::pad(int align, QString text, int start, int width, const QString& lineSoFar) const
{
    return PadGridText(align, text, start, width, lineSoFar, QString());
}

void DraftReport::append(const QString& line, bool counted)
{
    m_lines.append(line);
    if (counted)
        ++m_lineCount;
}

void DraftReport::DraftRule(QChar kind)
{
    const int n = lineChars() + int(m_src.columns.size()) - 1;
    append(QString(std::max(n, 0), kind == QLatin1Char('D') ? QLatin1Char('=') : QLatin1Char('-')));
}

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
    const int cols = int(m_src.columns.size());
    const int chars = lineChars();

    // Where each column's field starts.
    for (int i = 1; i < cols; ++i) {
        if (i == 1)
            m_colStart[i] = 1;
        else if (m_src.columns.at(i - 1).hidden)
            m_colStart[i] = m_colStart[i - 1] - 1;
        else
            m_colStart[i] = m_colStart[i - 1] + m_src.charWidth(i - 1) - 1;
    }

    m_lineCount = 0;
    append(QString());

    if (mode == 0 || m_opt.companyOnSecondPage) {
        append(pad(kCentre, m_opt.printCompanyHeading ? m_opt.companyName : QString(), 1, chars, {}));
        if (m_opt.printCompanyAddress)
            append(pad(kCentre, m_opt.companyAdd1 + QLatin1Char(' ') + m_opt.companyAdd2, 1, chars, {}));
    }

    append(pad(kLeft, QStringLiteral("Year : ") + m_opt.currentFinYear, 1, 25, {}));

    const QString& title = m_opt.reportTitle;
    QString line = PrinterCodes::boldOn() + pad(kLeft, title, 1, int(title.size()), {}) + PrinterCodes::boldOff();
    if (m_opt.printReportDateTime) {
        const QDateTime now = m_opt.now.isValid() ? m_opt.now : QDateTime::currentDateTime();
        line = TrimSpaces(line);
        line += pad(kRight, QStringLiteral("Report Date :") + now.toString(QStringLiteral("dd-MM-yyyy HH:mm")),
                    extraColumns(2) + chars - 29, 30, line);
    }
    append(line);

    const QString& param = m_opt.parameter;
    line = PrinterCodes::boldOn() + pad(kLeft, param, 1, int(param.size()), {}) + PrinterCodes::boldOff();
    line += pad(kRight, QStringLiteral("Page No ") + QString::number(m_pageNo), extraColumns(1) + chars - 15, 12, line);
    append(line);

    for (const QString& p : m_opt.parameters.mid(0, 6))
        if (!p.trimmed().isEmpty())
            append(pad(kLeft, p, 1, chars, {}));

    DraftRule(QLatin1Char('D'));

    // Captions, split over two lines where a caption holds a line break.
    int capRow = 0;
    if (m_pageNo > 1 && m_opt.secondPageHeadLine > 0)
        capRow = m_opt.secondPageHeadLine;
    const QStringList caps = capRow < m_src.rows.size() ? m_src.rows.at(capRow).cells : QStringList();
    auto caption = [&caps](int c) { return c < caps.size() ? caps.at(c) : QString(); };
    const QString bar = m_opt.separateColumns ? QStringLiteral("|") : QStringLiteral(" ");

    QString first;
    if (cols > 0 && !m_src.columns.at(0).hidden)
        first = pad(kLeft, caption(0), 0, m_src.charWidth(0), {});
    QString second(first.size(), QLatin1Char(' '));
    bool twoLines = false;
    for (int i = 1; i < cols; ++i) {
        const DraftSource::Column& col = m_src.columns.at(i);
        if (col.hidden) {
            if (!endsInBar(first))
                first += bar;
            if (!endsInBar(second))
                second += bar;
            continue;
        }
        const QString sep = m_opt.separateColumns && !m_src.columns.at(i - 1).hidden ? QStringLiteral("|")
                                                                                     : QStringLiteral(" ");
        const QString cap = caption(i);
        QString part1 = cap;
        QString part2(cap.size(), QLatin1Char(' '));
        const qsizetype lf = cap.indexOf(QLatin1Char('\n'));
        if (lf >= 0) {
            twoLines = true;
            part1 = cap.left(std::max<qsizetype>(lf - 1, 0));
            part2 = cap.mid(lf + 1);
        }
        const int w = m_src.charWidth(i);
        const QString before = first;
        first += sep + pad(col.align, part1, m_colStart.at(i), w, before);
        second += sep + pad(col.align, part2, m_colStart.at(i), w, first);
    }
    append(first);
    if (twoLines)
        append(second);

    DraftRule(QLatin1Char('S'));
}

QString DraftReport::normalRow(const DraftSource::Row& row) const
{
    auto cell = [&row](int c) { return c < row.cells.size() ? row.cells.at(c) : QString(); };
    QString line;
    const int cols = int(m_src.columns.size());
    if (cols > 0 && !m_src.columns.at(0).hidden)
        line = pad(kLeft, cell(0), 0, m_src.charWidth(0), {});
    for (int i = 1; i < cols; ++i) {
        const DraftSource::Column& col = m_src.columns.at(i);
        const bool bold = i < row.bold.size() && row.bold.at(i);
        if (col.hidden) {
            if (!endsInBar(line))
                line += m_opt.separateColumns ? QLatin1Char('|') : QLatin1Char(' ');
            continue;
        }
        const QString before = line;
        QString piece = pad(col.align, cell(i), m_colStart.at(i), m_src.charWidth(i), before);
        if (bold)
            piece = PrinterCodes::boldOn() + piece + PrinterCodes::boldOff();
        if (m_opt.separateColumns)
            line += (m_src.columns.at(i - 1).hidden ? QString() : QStringLiteral("|")) + piece;
        else
            line += QLatin1Char(' ') + piece;
    }
    return line;
}

QString DraftReport::continuousRow(const DraftSource::Row& row) const
{
    auto cell = [&row](int c) { return c < row.cells.size() ? row.cells.at(c) : QString(); };
    QString line;
    const int cols = int(m_src.columns.size());
    if (cols > 0 && !m_src.columns.at(0).hidden)
        line = pad(m_src.columns.at(0).align, cell(0), 0, m_src.charWidth(0), {});
    for (int i = 1; i < cols; ++i) {
        const DraftSource::Column& col = m_src.columns.at(i);
        if (col.hidden)
            continue;
        const QString before = line;
        line += (m_opt.separateColumns ? QLatin1Char('|') : QLatin1Char(' '))
                + pad(col.align, cell(i), m_colStart.at(i), m_src.charWidth(i), before);
    }
    return line;
}

void DraftReport::buildNormal()
{
    DraftPageHeading(0);
    for (int r = 1; r < m_src.rows.size(); ++r) {
        const DraftSource::Row& row = m_src.rows.at(r);
        if (row.hidden)
            continue;
        const QString data = row.data.toString();
        if (data == QLatin1String("Line"))
            rule(1);
        if (data == QLatin1String("Eject")) {
            append(QString(), false);
            DraftRule(QLatin1Char('S'));
            newPage(0);
            continue;
        }
        append(normalRow(row), false);
        ++m_lineCount;
        if (data == QLatin1String("Line"))
            rule(1);
        if (m_opt.separateRows)
            rule(1);
        if (m_lineCount >= kPageFull)
            newPage(1);
    }
    rule(1);
    AddFormFeed();
}

void DraftReport::buildContinuous()
{
    for (int e = 0; e < m_opt.entries.size(); ++e) {
        if (m_opt.selectEntry)
            setSource(m_opt.selectEntry(e));
        if (m_opt.reportKey == QLatin1String("rptLedger"))
            m_opt.reportTitle = QStringLiteral("Ledger of ") + m_opt.entries.at(e) + m_opt.reportTitle.right(30);
        if (m_opt.eachPartyOnNewPage) {
            DraftPageHeading(e == 0 ? 0 : 1);
        } else {
            const int before = m_lineCount;
            DraftPageHeading(1);
            m_lineCount = before + 10;
        }
        for (int r = 1; r < m_src.rows.size(); ++r) {
            const DraftSource::Row& row = m_src.rows.at(r);
            if (row.hidden)
                continue;
            const bool isLine = row.data.toString() == QLatin1String("Line");
            if (isLine)
                rule(1);
            append(continuousRow(row));
            if (isLine || m_opt.separateRows)
                rule(1);
            if (m_lineCount >= kPageFull)
                newPage(1);
        }
        rule(1);
        if (m_opt.eachPartyOnNewPage || m_lineCount >= kPageFull) {
            AddFormFeed();
            ++m_pageNo;
        }
    }
}

void DraftReport::BuildDraftText()
{
    m_lines.clear();
    m_lines.append(PrinterCodes::pitch(m_opt.pitchText));
    m_pageNo = 1;
    m_lineCount = 0;
    if (m_opt.continuous && !m_opt.entries.isEmpty())
        buildContinuous();
    else
        buildNormal();
}

} // namespace report_output
