#pragma once
// The heading of a printed or exported report: the company's name and
// address, the financial year, the report's title and its parameter lines.
// One model with two renderers: drawn on a page in twips (graphic printing and
// the preview) and written as lines of draft text (character-mode printing).
// The spreadsheet export puts the same model into its first rows.
#include "report_output/settings/ReportSettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class DrawTarget;

namespace report_output {

struct ReportHeading {
    QString companyName;
    QString companyAdd1, companyAdd2, companyAdd3;
    QString finYear;        // "2026-2027"
    QString title;          // the report's title line
    QString parameter;      // the bold line under the title (the filter text)
    QStringList parameters; // further lines (Parameter1 to Parameter6); blank ones are left out

    // The login's company and financial year, with the report's own lines.
    static ReportHeading fromLogin(const QString& title = {}, const QString& parameter = {},
                                   const QStringList& parameters = {});
    // The address line of a printed page: the first and second address lines.
    QString address() const { return companyAdd1 + QLatin1Char(' ') + companyAdd2; }
};

// Which heading lines a print shows: the print dialog's boxes.
struct HeadingOptions {
    bool companyName = true;              // "Print Company Heading"
    bool companyAddress = true;           // "Print Company Address"
    bool companyOnFollowingPages = false; // "Print Company Name on Second Page"
    bool reportDateTime = false;          // "Print Report Dt. && Time"
    QDateTime now;                        // the report date shown; invalid: the clock
};

// ---- On a page, in twips ------------------------------------------------------

// Where the page heading goes and the fonts it is drawn in.
struct PageHeadingLayout {
    double left = 0;  // the table's left edge
    double width = 0; // the table's width: the centred lines are centred in it
    double top = 0;   // top of the first line
    double bodySize = 8; // the dialog's font size: the size of a part without its own
    // The report's stored heading fonts; none: Tahoma at the body size, plain.
    const ReportSettings* fonts = nullptr;
    int pageNo = 1;
    bool firstPage = true; // the company lines; following pages only when asked for
    bool boldParameterLines = false; // the first four further lines bold, a point above the body size
};

// Sets the page's font to a heading part's.
void applyHeadingFont(DrawTarget* page, HeadingPart part, const PageHeadingLayout& at);

// Draws the heading lines (company, address, year, title with the report
// date, parameter with the page number, the further parameter lines) from
// the top down; the page then stands under the last line. The result is the
// title's font, as entry titles of continuous printing reuse it.
HeadingFont drawPageHeading(DrawTarget* page, const ReportHeading& heading, const HeadingOptions& show,
                            const PageHeadingLayout& at);

// ---- As draft text ------------------------------------------------------------

// Where the right-hand pieces of the draft heading start.
struct DraftHeadingLayout {
    int lineChars = 0;  // characters of a full line: the company lines are centred in it
    int dateColumn = 0; // "Report Date :..." right-aligned in 30 characters from here
    int pageColumn = 0; // "Page No n" right-aligned in 12 characters from here
    int pageNo = 1;
    bool firstPage = true;
};

// The heading's lines of draft text: an empty line, the company lines, the
// year, the title (bold, with the report date) and the parameter (bold, with
// the page number), then the further parameter lines.
QStringList draftPageHeading(const ReportHeading& heading, const HeadingOptions& show, const DraftHeadingLayout& at);

} // namespace report_output
