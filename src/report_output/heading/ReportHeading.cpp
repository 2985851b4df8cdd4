/*
 * Produces a report's page heading in two forms: drawn on a page, and as text lines with printer
 * codes for draft printing. Both take the same heading and options and keep the same order:
 * company, year, title with the report date, parameter with the page number, then the further
 * parameters. In the drawn form the page's current Y carries the position from one part to the
 * next, so the order of the calls is the layout. applyHeadingFont is called before each part,
 * because the parts change the page's font as they print.
 */
#include "ReportHeading.h"

#include "core/CompanyIdentity.h"
#include "core/LoginState.h"
#include "core/routines/Scramble.h"
#include "platform/grid/GridAlign.h"
#include "platform/print/DrawTarget.h"
#include "platform/print/PrinterCodes.h"
#include "report_output/print/DraftText.h"
#include "report_output/print/PrintPrimitives.h"

#include <QDateTime>

namespace report_output {

namespace {

// Read as 0x00BBGGRR, the byte order of an OLE colour, this is blue; in RGB order the same number
// would be red.
constexpr quint32 kBlue = 0x00FF0000;

QString reportDate(const HeadingOptions& show)
{
    // A time set in the options gives every page the same date text; without one the clock is read
    // at each call.
    const QDateTime now = show.now.isValid() ? show.now : QDateTime::currentDateTime();
    return QStringLiteral("Report Date :") + now.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

QString pageNumber(int n) { return QStringLiteral("Page No ") + QString::number(n); }

// The first page passes whatever companyOnFollowingPages says; the separate options for name and
// address still apply after this.
bool companyLines(const HeadingOptions& show, bool firstPage) { return firstPage || show.companyOnFollowingPages; }

} // namespace

// The company and the year are those of the login at the time of the call; the title and the
// parameters come from the caller.
ReportHeading ReportHeading::fromLogin(const QString& title, const QString& parameter, const QStringList& parameters)
{
    const CompanyIdentity company = companyIdentity();
    ReportHeading h;
    h.companyName = company.name;
    h.companyAdd1 = company.add1;
    h.companyAdd2 = company.add2;
    h.companyAdd3 = company.add3;
    h.finYear = ls().CurrentFinYear;
    h.title = title;
    h.parameter = parameter;
    h.parameters = parameters;
    return h;
}

void applyHeadingFont(DrawTarget* page, HeadingPart part, const PageHeadingLayout& at)
{
    // A size of zero or less counts as not given and becomes 8.
    const double body = at.bodySize > 0 ? at.bodySize : 8;
    // Without a set of fonts every part gets the same plain Tahoma. Both branches set all five
    // attributes, so nothing carries over from the part before.
    if (!at.fonts) {
        page->setFontName(QStringLiteral("Tahoma"));
        page->setFontSize(body);
        page->setFontBold(false);
        page->setFontItalic(false);
        page->setFontUnderline(false);
        return;
    }
    const HeadingFont& f = at.fonts->font(part);
    page->setFontName(f.effectiveFont());
    page->setFontSize(f.effectiveSize(body));
    page->setFontBold(f.bold);
    page->setFontItalic(f.italic);
    page->setFontUnderline(f.underline);
}

HeadingFont drawPageHeading(DrawTarget* page, const ReportHeading& h, const HeadingOptions& show,
                            const PageHeadingLayout& at)
{
    page->setForeColor(kBlue);
    page->setCurrentY(at.top);
    const double left = at.left, width = at.width;

    if (companyLines(show, at.firstPage)) {
        applyHeadingFont(page, HeadingPart::Company, at);
        // The name prints bold and 2 points above its part's size, so an 8 point font gives 10.
        if (show.companyName)
            PrintTextAt(page, h.companyName, GridAlign::CentreCentre, width, left, page->currentY(), page->fontName(),
                        page->fontSize() + 2, true, page->fontItalic(), page->fontUnderline());
        applyHeadingFont(page, HeadingPart::Address, at);
        if (show.companyAddress)
            PrintTextAt(page, h.address(), GridAlign::CentreCentre, width, left, page->currentY(), QString(), 0, false,
                        false, false);
    }
    applyHeadingFont(page, HeadingPart::Year, at);
    page->setCurrentX(left);
    page->print(QStringLiteral("Year : ") + h.finYear);

    applyHeadingFont(page, HeadingPart::Title, at);
    // Noted before bold is switched on below, so the caller gets the title's font as it is set up,
    // not as the title is printed.
    const HeadingFont titleFont{page->fontName(), page->fontSize(), page->fontBold(), page->fontItalic(),
                                page->fontUnderline()};
    // The date belongs beside the title, so the title's top is kept: the date is placed 200 twips
    // below it, at the right.
    const double yT = page->currentY();
    page->setCurrentX(left);
    page->setFontBold(true);
    page->print(h.title);
    const double afterTitle = page->currentY();
    if (show.reportDateTime) {
        applyHeadingFont(page, HeadingPart::Title, at);
        PrintTextAt(page, reportDate(show), GridAlign::RightCentre, width, left, yT + 200, QString(), 0, false,
                    page->fontItalic(), page->fontUnderline());
        // Puts the position back below the title, so printing the date does not move the parameter
        // line.
        page->setCurrentY(afterTitle);
    }

    applyHeadingFont(page, HeadingPart::Parameter, at);
    // Kept so that the page number goes at the height of the parameter line, although it is
    // printed after it.
    const double yP = page->currentY();
    page->setCurrentX(left);
    page->setFontBold(true);
    page->print(h.parameter);
    page->setFontBold(false);
    PrintTextAt(page, pageNumber(at.pageNo), GridAlign::RightCentre, width, left, yP, QString(), 0, false,
                page->fontItalic(), page->fontUnderline());

    // Looks at the first six entries only. A blank one prints nothing but still uses up its place,
    // so a seventh entry is left out even then.
    for (int i = 0; i < h.parameters.size() && i < 6; ++i) {
        const QString& p = h.parameters[i];
        if (p.trimmed().isEmpty())
            continue;
        applyHeadingFont(page, HeadingPart::Parameter, at);
        // The limit of four goes by position in the list, blank entries included.
        if (at.boldParameterLines && i < 4)
            PrintTextAt(page, p, GridAlign::LeftCentre, 0, left, page->currentY(), QString(), at.bodySize + 1, true,
                        false, false);
        else
            PrintTextAt(page, p, GridAlign::LeftCentre, 0, left, page->currentY(), QString(), 0, false,
                        page->fontItalic(), page->fontUnderline());
    }
    return titleFont;
}

QStringList draftPageHeading(const ReportHeading& h, const HeadingOptions& show, const DraftHeadingLayout& at)
{
    auto pad = [](int align, QString text, int start, int width, const QString& lineSoFar) {
        return PadGridText(align, text, start, width, lineSoFar, QString());
    };
    const QString boldOn = PrinterCodes::boldOn(), boldOff = PrinterCodes::boldOff();
    // The heading starts with an empty line.
    QStringList lines{QString()};
    if (companyLines(show, at.firstPage)) {
        // With the name switched off its line stays, filled with blanks, while a switched-off
        // address leaves no line at all.
        lines << pad(GridAlign::CentreCentre, show.companyName ? h.companyName : QString(), 1, at.lineChars, {});
        if (show.companyAddress)
            lines << pad(GridAlign::CentreCentre, h.address(), 1, at.lineChars, {});
    }
    lines << pad(GridAlign::LeftCentre, QStringLiteral("Year : ") + h.finYear, 1, 25, {});

    QString line = boldOn + pad(GridAlign::LeftCentre, h.title, 1, int(h.title.size()), {}) + boldOff;
    if (show.reportDateTime) {
        line = TrimSpaces(line);
        // The date text has 13 + 16 = 29 characters and so fits the field of 30. The line so far
        // is passed along because the date shares it with the title.
        line += pad(GridAlign::RightCentre, reportDate(show), at.dateColumn, 30, line);
    }
    lines << line;

    line = boldOn + pad(GridAlign::LeftCentre, h.parameter, 1, int(h.parameter.size()), {}) + boldOff;
    // "Page No " has 8 characters, so the field of 12 holds page numbers up to 9999.
    line += pad(GridAlign::RightCentre, pageNumber(at.pageNo), at.pageColumn, 12, line);
    lines << line;

    // The same limit as in the drawn heading: mid gives at most six entries, fewer when the list
    // is shorter, and blank ones add no line.
    for (const QString& p : h.parameters.mid(0, 6))
        if (!p.trimmed().isEmpty())
            lines << pad(GridAlign::LeftCentre, p, 1, at.lineChars, {});
    return lines;
}

} // namespace report_output
