/*
 * Draws a quotation in twips, page by page. PagedDocument calls back into QuotationPage for the
 * heading and for the two kinds of footer, while draw() places the rate lines between them. They
 * share one height, y, which lives in the pen and is moved on by the heading, the lines and the
 * closing texts. Long texts are first broken up by textBoxLines, so that the room they take can be
 * counted in lines.
 */
#include "QuotationLayout.h"

#include "BillPage.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "report_output/paged/PagedDocument.h"
#include "report_output/print/PagePen.h"
#include "report_output/print/PageSink.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace report_output;

namespace invoices {

// Lets an off-screen text document do the wrapping, then reads back the lines its layout made,
// trimmed of blanks at both ends.
QStringList textBoxLines(const QString& text, double widthTwips)
{
    QStringList out;
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 9));
    doc.setDocumentMargin(0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96;
    // 1440 twips are an inch: 9000 twips are 6.25 inches, or 600 pixels at 96 dpi, which is also
    // the value taken when there is no screen.
    doc.setTextWidth(widthTwips / 1440.0 * dpi);
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    doc.setPlainText(plain);
    // Asking for the size makes the layout run, so that the blocks below have their lines.
    doc.documentLayout()->documentSize();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A line's start counts from its own block, not from the document, so the piece is cut
            // from the block's text.
            const QString piece = block.text().mid(line.textStart(), line.textLength()).trimmed();
            if (!piece.isEmpty())
                out << piece;
        }
    }
    return out;
}

namespace {

constexpr double kTableBottom = 10000; // from the page's top edge, whatever the margins
// Once y reaches this, the next line goes to a new page. A line takes 300 twips, so from a start
// above this height y stays under 8600 and the rule that closes the lines under 8850, inside the
// table.
constexpr double kLinesEnd = 8300;
const LineStyle kQuotationPen{2};

class QuotationPage {
public:
    QuotationPage(report_output::PageJob& job, const QuotationRecord& q, const InvoiceOptions& o)
        : m_pen(job, penOptions(o)), m_q(q), m_o(o), m_doc(job.sink, m_pen.y, parts())
    {
        // Taken before anything is drawn, since y moves on from here; the heading measures from T
        // again on later pages.
        T = m_pen.y;
        L = m_pen.L;
        W = m_pen.W;
        H = report_output::cmToTwips(o.heightCm);
        B = m_pen.S;
    }

    bool draw()
    {
        m_pen.page().setForeColor(0);
        m_doc.begin();
        for (std::size_t i = 0; i < m_q.lines.size(); ++i) {
            const QuotationLine& l = m_q.lines[i];
            // The height moves 275 before the text and 25 after it, 300 a line in all.
            y += 275;
            at(250, y, l.serial, plain());
            at(650, y, l.item, plain());
            right(5350, y, FormatAmount(l.cartingRate), plain());
            right(6550, y, FormatAmount(l.materialRate), plain());
            right(7350, y, FormatAmount(l.gstP), plain());
            right(8450, y, FormatAmount(l.gstAmount()), plain());
            right(W - 150, y, FormatAmount(l.netRate), plain());
            // The rule belongs to the gap above a line, 25 twips over its text. The first line of
            // a page needs none, as the rule under the column heads is already there.
            if (!m_firstOnPage)
                across(y - 25);
            m_firstOnPage = false;
            y += 25;
            // A new page is asked for when this one is full and another line follows, so the last
            // line does not lead to a page with an empty table.
            if (!m_doc.lineDone({}, y >= kLinesEnd && i + 1 < m_q.lines.size()))
                return false;
        }
        m_doc.end();
        return true;
    }

private:
    TextStyle plain(double plus = 0) const { return TextStyle{.font = m_pen.font, .size = B + plus}; }
    TextStyle bold(double plus = 0) const { return TextStyle{.font = m_pen.font, .size = B + plus, .bold = true}; }
    void at(double dx, double atY, const QString& t, const TextStyle& s) const { m_pen.at(dx, atY, t, s); }
    void right(double dx, double atY, const QString& t, const TextStyle& s) const { m_pen.rightTo(dx, atY, t, s); }
    void centred(double atY, const QString& t, const TextStyle& s) const { m_pen.centred(atY, t, s); }
    void across(double atY) const { drawRule(m_pen.page(), L + 135, atY, L + W, atY, kQuotationPen); }

    // The callbacks hold this, so the page object must stay where it was built for as long as
    // m_doc may call them.
    PagedDocument::Parts parts()
    {
        PagedDocument::Parts p;
        p.heading = [this](const PageTurn* turn) { heading(turn); };
        p.continuedFooter = [this](const PageTurn& turn) {
            closeTable();
            right(W - 150, kTableBottom + 50, QStringLiteral("Continued on page ") + QString::number(turn.to), bold());
        };
        p.lastFooter = [this] {
            closeTable();
            closing();
        };
        return p;
    }

    void heading(const PageTurn* turn);
    void closeTable();
    void closing();

    report_output::PagePen m_pen;
    const QuotationRecord& m_q;
    const InvoiceOptions& m_o;
    double T = 0, L = 0, W = 0, H = 0, B = 8;
    // Bound to the pen's own height, so m_pen has to be declared before it.
    double& y = m_pen.y;
    bool m_firstOnPage = true;
    // Declared after m_pen because it is built with m_pen.y; members are set up in the order of
    // declaration.
    PagedDocument m_doc;
};

// Draws the top of a page and the empty rate table. turn is null on the first page, which alone
// carries the subject and the opening text; its table therefore starts lower, and top passes that
// start on to the rules and heads.
void QuotationPage::heading(const PageTurn* turn)
{
    const InvoiceCompany& c = m_o.company;
    const TextStyle title{.font = m_pen.font, .size = 12, .bold = true};
    if (m_o.printHeading) {
        y = T + 200;
        centred(y, QStringLiteral("QUOTATION"), title);
        y += 350;
        centred(y, c.name, bold(12));
        y += 450;
        centred(y, c.businessDetails, bold(1));
        y += 300;
        centred(y, QStringLiteral("Regd. Office : ") + c.add1, bold());
        y += 250;
        centred(y, c.add2, bold());
        if (!c.phoneLine.isEmpty()) {
            y += 250;
            centred(y, c.phoneLine, bold());
        }
    } else {
        y = T + 100;
        centred(y, QStringLiteral("QUOTATION"), title);
    }
    if (turn)
        at(0, T, QStringLiteral("Page # ") + QString::number(turn->to), bold());
    y += 400;
    // The frame ends 1000 twips short of the page height: a page of 29.7 cm is about 16838 twips
    // high, so the frame is about 15838.
    drawBox(m_pen.page(), QRectF(QPointF(L + 135, T), QPointF(L + W, T + H - 1000)), kQuotationPen);
    across(y);
    y += 150;
    at(275, y, QStringLiteral("To,"), bold());
    at(7400, y, QStringLiteral("Quot No."), plain());
    at(8300, y, QStringLiteral(":  ") + m_q.number, plain());
    y += 250;
    at(275, y, m_q.name, plain());
    at(7400, y, QStringLiteral("Date"), plain());
    at(8300, y, QStringLiteral(":  ") + FormatDate(m_q.date), plain());
    y += 250;
    at(275, y, QStringLiteral("Site : ") + m_q.place, plain());
    double top = y + 350;
    if (!turn) {
        y += 350;
        TextStyle kindly = bold();
        kindly.underline = true;
        m_pen.centredIn(L + 150, W, y, m_q.kindly, kindly);
        const double S = y + 350;
        const QStringList dear = textBoxLines(m_q.dearSir);
        for (qsizetype k = 0; k < dear.size(); ++k)
            at(100, S + 250 * double(k), dear[k], plain());
        // Three lines of opening text put the table 3 * 250 + 300 = 1050 twips below S; without
        // any it starts 300 below.
        top = S + 250 * double(dear.size()) + 300;
    }
    // The rate table down to its fixed bottom, and its heads.
    across(top);
    across(top + 600);
    // A column rule beyond the page frame (a narrow page) is left out.
    for (double dx : {600.0, 4300.0, 5500.0, 6700.0, 7500.0, 8600.0})
        if (dx < W)
            drawRule(m_pen.page(), L + dx, top, L + dx, kTableBottom, kQuotationPen);
    across(kTableBottom);
    const double h1 = top + 50, h2 = h1 + 250;
    at(150, h1, QStringLiteral("Sr."), bold());
    at(650, h1, QStringLiteral("Material Name"), bold());
    const auto two = [&](double dx, const char* a, const char* b) {
        right(dx, h1, QLatin1String(a), bold());
        right(dx, h2, QLatin1String(b), bold());
    };
    two(5350, "Carting", "Rate");
    two(6550, "Material", "Rate");
    two(7350, "GST", "(%)");
    two(8450, "GST", "Amount");
    two(W - 150, "Net Rate", "Per Ton");
    // The first line adds 275 and so stands at top + 675, which is 75 under the rule below the
    // heads.
    y = top + 400;
    m_firstOnPage = true;
}

// Rules off the last line at the distance used between lines. A page without lines has nothing to
// rule off.
void QuotationPage::closeTable()
{
    if (m_firstOnPage)
        return;
    y += 275;
    across(y - 25);
}

// Starts at the table's fixed bottom and not at y, so the terms stand at the same height however
// many lines the last page holds. What follows them moves down with the number of text lines.
void QuotationPage::closing()
{
    TextStyle head = bold();
    head.underline = true;
    y = kTableBottom + 50;
    at(150, y, QStringLiteral("Terms & Conditions :-"), head);
    // Draws a text and returns the height under it: four lines from 10300 end at 10300 + 4 * 240 =
    // 11260, which puts the note's head at 11360 and its text at 11710.
    const auto block = [&](double start, const QString& text) {
        const QStringList lines = textBoxLines(text);
        for (qsizetype k = 0; k < lines.size(); ++k)
            at(150, start + 240 * double(k), lines[k], plain());
        return start + 240 * double(lines.size());
    };
    const double N = block(10300, m_q.terms1) + 100;
    at(150, N, QStringLiteral("Note :-"), head);
    y = block(N + 350, m_q.terms2) + 250;
    at(150, y, QStringLiteral("Thanking you,"), plain());
    y += 250;
    at(150, y, QStringLiteral("Yours faithfully"), plain());
    y += 250;
    at(150, y, QStringLiteral("For, ") + m_o.company.name, bold());
    right(W - 150, y, QStringLiteral("Sign. With Stamp of Party"), bold());
}

} // namespace

bool drawQuotation(report_output::PageJob& job, const QuotationRecord& q, const InvoiceOptions& options)
{
    QuotationPage page(job, q, options);
    const bool ok = page.draw();
    // Set after a failure too, as part of the page may already have been drawn.
    job.drawn = true;
    return ok;
}

} // namespace invoices
