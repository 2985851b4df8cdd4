#pragma once
// What a grid report print asks for: the report's heading and its own flags,
// set by the report window, and the print dialog's options. Graphic printing
// (GridComposer) and draft text (DraftReport) both take it; neither knows
// which report it prints.
#include "platform/grid/GridSnapshot.h"
#include "report_output/heading/ReportHeading.h"
#include "report_output/settings/ReportSettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace report_output {

// What a report asks of its printing beyond the dialog's options.
struct ReportFlags {
    // "Continue to Page n" at the foot of every full page; statements that
    // run on across their pages turn it off.
    bool continueNote = true;
    // A party ledger: in continuous printing every listing is titled
    // "Ledger of " and its entry; a listing that runs on under another has
    // that title in bold with the parameter lines under it in bold, a point
    // above the body size. (Draft text keeps the end of the title before it,
    // as it always has.)
    bool ledgerTitles = false;
    // The first four parameter lines of the page heading in bold, a point
    // above the body size.
    bool boldParameterLines = false;
};

struct GridReportRequest {
    ReportHeading heading;
    HeadingOptions show;
    ReportFlags flags;
    int secondPageHeadLine = 0; // caption row of the pages after the first; 0: row 0
    bool separateRows = false;    // "Saperate Rows"
    bool separateColumns = false; // "Saperate Columns"
    QString sizeText;             // the size box: points on the page, the pitch in draft text
    int draftPaperWidth = 0;      // draft text: the paper box ("80" or "132"); 0: not fitted to the paper

    // Continuous printing ("Continious Printing" over the report's entry
    // list): one listing per entry, each of the grid as the report window
    // shows it once the entry is selected.
    bool continuous = false;
    QStringList entries;
    std::function<GridSnapshot(int)> selectEntry;
    bool eachEntryOnNewPage = false; // "Each Party on New Page"
    bool continuousMode() const { return continuous && !entries.isEmpty(); }

    // Graphic printing only.
    double leftMargin = 0.5; // inches
    double topMargin = 1;    // inches
    QString fontName;        // the body font chosen; empty: Tahoma
    std::optional<ReportSettings> settings; // the report's settings row: its heading fonts
    bool allPages = true;
    int fromPage = 1, toPage = 1;
    double ejectRow = 2100; // twips kept free at the page foot in continuous printing
};

} // namespace report_output
