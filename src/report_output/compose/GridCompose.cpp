#include "GridCompose.h"

#include "grid/Grid.h"
#include "print/DrawTarget.h"
#include "print/PrintPrimitives.h"
#include "Colors.h"

#include <QDateTime>
#include <QFont>

namespace report_output {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kBlack = 0;

// The invisible page that takes the pages outside the chosen range: it
// draws nothing but measures and moves exactly as the real target does.
class HiddenPage : public DrawTarget {
public:
    explicit HiddenPage(const DrawTarget& like) : m_like(like) {}
    double textWidth(const QString& text) const override { return m_like.textWidth(text); }
    double textHeight(const QString& text) const override { return m_like.textHeight(text); }
    void drawPicture(const QImage&, double, double, double, double) override {}

protected:
    void drawText(double, double, const QString&) override {}
    void drawLine(double, double, double, double, bool) override {}

private:
    const DrawTarget& m_like;
};

bool isCentred(int a) { return a >= 3 && a <= 5; }
bool isRight(int a) { return a >= 6 && a <= 8; }

int gridAlignCode(Qt::Alignment a)
{
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
        return 7;
    if (h & Qt::AlignHCenter)
        return 4;
    return 1;
}

} // namespace

ComposeSource ComposeSource::fromGrid(const Grid& grid)
{
    ComposeSource src;
    const GridModel* m = grid.gridModel();
    for (int c = 0; c < grid.cols(); ++c)
        src.columns.append({double(grid.colWidthTwips(c)), grid.colHidden(c), gridAlignCode(m->alignment(c)), false});
    for (int r = 0; r < grid.rows(); ++r) {
        QList<Cell> row;
        for (int c = 0; c < grid.cols(); ++c) {
            Cell cell;
            cell.text = grid.textMatrix(r, c);
            cell.data = m->cellData(r, c).toString();
            const QColor fc = m->foreColor(r, c);
            cell.foreColor = fc.isValid() ? Colors::toOleColor(fc) : 0;
            cell.bold = m->bold(r, c);
            cell.align = src.columns[c].align;
            row.append(cell);
        }
        src.rows.append(row);
        // The view shows the data rows only, from its own row 0.
        src.rowHidden.append(grid.isDataRow(r) && grid.isRowHidden(r - grid.fixedRows()));
    }
    const QFont f = grid.font();
    src.fontName = f.family();
    src.fontSize = f.pointSizeF() > 0 ? f.pointSizeF() : 8;
    return src;
}

const ComposeSource::Cell& ComposeSource::cell(int r, int c) const
{
    static const Cell blank;
    if (r < 0 || r >= rows.size() || c < 0 || c >= rows[r].size())
        return blank;
    return rows[r][c];
}

GridComposer::GridComposer(const ComposeSource& src, const ComposeOptions& opt, const HeadingLogin& login)
    : m_src(src), m_opt(opt), m_login(login)
{
}

GridComposer::~GridComposer() = default;

bool GridComposer::IsPageInRange(int n) const
{
    return m_opt.allPages || (m_opt.fromPage <= n && n <= m_opt.toPage);
}

void GridComposer::PrintTextAt(DrawTarget* page, const QString& text, int align, double width, double x, double y,
                               const QString& fontName, double fontSize, bool bold, bool italic, bool underline)
{
    if (!fontName.isEmpty())
        page->setFontName(fontName);
    if (fontSize != 0)
        page->setFontSize(qRound(fontSize));
    if (PrintForeColor() != 0)
        page->setForeColor(PrintForeColor());
    page->setFontBold(bold);
    page->setFontItalic(italic);
    page->setFontUnderline(underline);
    page->setCurrentY(y);
    const double w = page->textWidth(text);
    if (isCentred(align))
        page->setCurrentX(x + (width - w) / 2);
    else if (isRight(align))
        page->setCurrentX(x + width - w);
    else
        page->setCurrentX(x + 100);
    page->print(text);
}

double GridComposer::dialogSize() const
{
    const double s = m_opt.fontSizeText.trimmed().toDouble();
    return s > 0 ? s : 8;
}

void GridComposer::applyFont(DrawTarget* page, HeadingPart part) const
{
    if (!m_opt.settings) {
        page->setFontName(QStringLiteral("Tahoma"));
        page->setFontSize(dialogSize());
        page->setFontBold(false);
        page->setFontItalic(false);
        page->setFontUnderline(false);
        return;
    }
    const HeadingFont& f = m_opt.settings->font(part);
    page->setFontName(f.effectiveFont());
    page->setFontSize(f.effectiveSize(dialogSize()));
    page->setFontBold(f.bold);
    page->setFontItalic(f.italic);
    page->setFontUnderline(f.underline);
}

void GridComposer::ruleAcross(DrawTarget* page, double y)
{
    page->line(m_leftX, y, m_leftX + m_tableWidth + 50, y);
}

void GridComposer::PrintPageHeading(int mode, DrawTarget* page)
{
    fillWidths();
    page->setForeColor(kBlue);
    page->setCurrentY(m_opt.topMargin * kTwipsPerInch);

    if (mode == 0 || m_opt.companyOnSecondPage) {
        applyFont(page, HeadingPart::Company);
        if (m_opt.companyHeading)
            PrintTextAt(page, m_login.companyName, 4, m_tableWidth, m_leftX, page->currentY(), page->fontName(),
                        page->fontSize() + 2, true, page->fontItalic(), page->fontUnderline());
        applyFont(page, HeadingPart::Address);
        if (m_opt.companyAddress)
            PrintTextAt(page, m_login.companyAdd1 + QLatin1Char(' ') + m_login.companyAdd2, 4, m_tableWidth, m_leftX,
                        page->currentY(), QString(), 0, false, false, false);
    }
    applyFont(page, HeadingPart::Year);
    page->setCurrentX(m_leftX);
    page->print(QStringLiteral("Year : ") + m_login.finYear);

    applyFont(page, HeadingPart::Title);
    m_entryTitleFont = {page->fontName(), page->fontSize(), page->fontBold(), page->fontItalic(), page->fontUnderline()};
    const double yT = page->currentY();
    page->setCurrentX(m_leftX);
    page->setFontBold(true);
    page->print(m_opt.reportTitle);
    const double afterTitle = page->currentY();
    if (m_opt.reportDateTime) {
        applyFont(page, HeadingPart::Title);
        PrintTextAt(page, QStringLiteral("Report Date :") + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm")),
                    7, m_tableWidth, m_leftX, yT + 200, QString(), 0, false, page->fontItalic(), page->fontUnderline());
        page->setCurrentY(afterTitle);
    }

    applyFont(page, HeadingPart::Parameter);
    const double yP = page->currentY();
    page->setCurrentX(m_leftX);
    page->setFontBold(true);
    page->print(m_opt.parameter);
    page->setFontBold(false);
    PrintTextAt(page, QStringLiteral("Page No ") + QString::number(m_pageNo), 7, m_tableWidth, m_leftX, yP, QString(), 0,
                false, page->fontItalic(), page->fontUnderline());

    const bool ledger = m_opt.report == QLatin1String("rptLedger");
    for (int i = 0; i < m_opt.parameters.size() && i < 6; ++i) {
        const QString& p = m_opt.parameters[i];
        if (p.trimmed().isEmpty())
            continue;
        applyFont(page, HeadingPart::Parameter);
        if (ledger && i < 4)
            PrintTextAt(page, p, 0, 0, m_leftX, page->currentY(), QString(), dialogSize() + 1, true, false, false);
        else
            PrintTextAt(page, p, 0, 0, m_leftX, page->currentY(), QString(), 0, false, page->fontItalic(),
                        page->fontUnderline());
    }

    page->setFontName(QStringLiteral("Tahoma"));
    page->setFontSize(dialogSize());
    page->setFontBold(false);
    page->setFontItalic(false);
    page->setFontUnderline(false);

    page->setCurrentY(page->currentY() + 50);
    m_tableTop = page->currentY();
    page->setForeColor(m_src.foreColor);
    ruleAcross(page, m_tableTop);

    const double y0 = m_tableTop + 50;
    const int capRow = (m_pageNo > 1 && m_opt.secondPageHeadLine > 0) ? m_opt.secondPageHeadLine : 0;
    int maxBreaks = 0;
    double x = m_leftX;
    for (int c = 0; c < m_src.columns.size(); ++c) {
        const auto& col = m_src.columns[c];
        if (col.hidden)
            continue;
        const auto& cap = m_src.cell(capRow, c);
        QString text = cap.text;
        text.remove(QLatin1Char('\r'));
        const QStringList parts = text.split(QLatin1Char('\n'));
        maxBreaks = std::max(maxBreaks, int(parts.size()) - 1);
        for (int i = 0; i < parts.size(); ++i) {
            const bool last = i == parts.size() - 1;
            PrintTextAt(page, parts[i], col.align, col.width, x, y0 + 230 * i, last ? m_src.fontName : QString(),
                        last ? m_src.fontSize : 0, cap.bold, false, false);
        }
        x += col.width;
    }
    page->setCurrentY(y0 + 230 * maxBreaks + 230);
    ruleAcross(page, page->currentY());
    page->setCurrentY(page->currentY() + 50);
    page->setFontName(m_opt.fontName.isEmpty() ? QStringLiteral("Tahoma") : m_opt.fontName);
}

void GridComposer::fillWidths()
{
    m_widths.clear();
    m_tableWidth = 0;
    for (const auto& col : m_src.columns) {
        m_widths.append(col.width);
        if (!col.hidden)
            m_tableWidth += col.width;
    }
}

void GridComposer::start(DrawTarget* target, const NextPage& next)
{
    m_target = target;
    m_next = next;
    m_leftX = m_opt.leftMargin * kTwipsPerInch;
    m_pageNo = 1;
    m_tempPage = std::make_unique<HiddenPage>(*target);
    m_tempPage->setFontName(target->fontName());
    m_tempPage->setFontSize(target->fontSize());
    m_temp = m_tempPage.get();
}

void GridComposer::DrawColumnSeparators(DrawTarget* page)
{
    const double bottom = page->currentY() - 50;
    page->setForeColor(kBlack);
    double x = m_leftX;
    page->line(x, m_tableTop, x, bottom);
    bool shifted = false;
    for (const auto& col : m_src.columns) {
        if (col.hidden)
            continue;
        x += col.width;
        if (!shifted && col.align == 1) {
            x += 50;
            shifted = true;
        }
        page->line(x, m_tableTop, x, bottom);
    }
}

void GridComposer::turnPage(DrawTarget*& page, int headingMode)
{
    NewPrintPage(page);
    page = pageObject();
    PrintPageHeading(headingMode, page);
}

DrawTarget* GridComposer::pageObject()
{
    return IsPageInRange(m_pageNo) ? m_target : m_temp;
}

void GridComposer::NewPrintPage(DrawTarget* page)
{
    if (m_opt.separateColumns)
        DrawColumnSeparators(page);
    if (m_opt.report != QLatin1String("rptSalesStatementPlaceWise") && m_opt.report != QLatin1String("rptSalesStatement"))
        PrintTextAt(page, QStringLiteral("Continue to Page ") + QString::number(m_pageNo + 1), 7, m_tableWidth, m_leftX,
                    page->currentY(), QString(), 0, true, false, false);
    // The real target turns its page only between two pages that are both
    // printed, so a range never leaves a blank sheet before or after it.
    if (page == m_target && IsPageInRange(m_pageNo + 1)) {
        DrawTarget* nextTarget = m_next ? m_next(m_target) : nullptr;
        if (nextTarget)
            m_target = nextTarget;
        else if (!m_next)
            m_target->newPage();
    }
    m_tableTop = 0;
    ++m_pageNo;
    if (DrawTarget* p = pageObject(); p == m_temp)
        m_temp->setCurrentY(0);
}

int GridComposer::PrintReport(DrawTarget* target, double pageHeight, const NextPage& next)
{
    start(target, next);

    DrawTarget* page = pageObject();
    PrintPageHeading(0, page);
    const int nCols = int(m_src.columns.size());
    for (int r = 1; r < m_src.rows.size(); ++r) {
        if (m_src.hiddenRow(r))
            continue;
        double start = 0, end = m_tableWidth;
        const bool partial = lineSpan(r, true, start, end);
        const QString marker = m_src.cell(r, 0).data;
        if (marker == QLatin1String("Eject")) {
            page->setForeColor(m_src.lineColor);
            ruleAcross(page, page->currentY());
            ruleAcross(page, page->currentY() + 50);
            turnPage(page, 0);
            continue;
        }
        const bool lined = marker == QLatin1String("Line");
        if (lined) {
            page->setForeColor(kBlack);
            if (partial)
                page->line(m_leftX + start + 50, page->currentY(), m_leftX + end + 50, page->currentY());
            else
                ruleAcross(page, page->currentY());
        }
        const double y = page->currentY() + 40;
        double x = m_leftX;
        bool merging = false;
        for (int c = 0; c < nCols; ++c) {
            const auto& col = m_src.columns[c];
            const auto& cell = m_src.cell(r, c);
            if (c > 0) {
                if (col.merge || (c == 1 && m_src.columns[0].merge))
                    merging = true;
                if (merging && cell.text == m_src.cell(r, c - 1).text) {
                    // Merged into the cell on its left: not drawn, its column kept.
                    if (!col.hidden)
                        x += col.width;
                    continue;
                }
                merging = false;
            }
            if (col.hidden)
                continue;
            page->setForeColor(cell.foreColor != 0 ? cell.foreColor : m_src.foreColor);
            const bool styled = !cell.text.trimmed().isEmpty();
            const int align = (c > 0 && cell.align == 7) ? 7 : col.align;
            PrintTextAt(page, cell.text, align, col.width, x, y, QString(), cell.fontSize, styled && cell.bold,
                        styled && cell.italic, styled && cell.underline);
            page->setFontSize(m_src.fontSize);
            x += col.width;
        }
        if (lined) {
            page->setForeColor(m_src.foreColor);
            const double yl = page->currentY() + 50;
            if (partial) {
                page->line(m_leftX + start + 50, yl, m_leftX + end + 50, yl);
            } else {
                page->setDrawWidth(2); // 1.5, rounded as the devices draw whole widths
                ruleAcross(page, yl);
                page->setDrawWidth(1);
            }
        }
        if (m_opt.separateRows) {
            page->setForeColor(m_src.lineColor);
            ruleAcross(page, page->currentY() + 25);
            page->setCurrentY(page->currentY() + 25);
        }
        if (page->currentY() >= pageHeight - 1440) {
            ruleAcross(page, page->currentY() + 50);
            turnPage(page, 1);
        }
    }
    page->setForeColor(kBlack);
    ruleAcross(page, page->currentY());
    if (m_opt.separateColumns)
        DrawColumnSeparators(page);
    m_tempPage.reset();
    m_temp = nullptr;
    return m_pageNo;
}

} // namespace report_output
