#pragma once
// The grid's own print: the grid laid out on pages as it shows on screen, its
// heading rows repeated at the top of every page, no page heading of the
// report. Pages are drawn in twips on a page sink; on the printer the
// job carries a document name and the chosen orientation.
#include "platform/grid/GridSnapshot.h"

#include <QString>

class Grid;

namespace report_output {

class PageSink;

// What the print method is handed, in its order of arguments.
struct GridPrintJob {
    QString docName;
    bool showDialog = false;
    int orientation = 1;      // 1 portrait, 2 landscape
    double lrMargin = 0;      // left and right margin, twips
    double tbMargin = 0;      // top and bottom margin, twips
    // The printer the job starts on (the printer dialog opens on it); empty:
    // the program's current printer.
    QString printer;
};

// A margin box's text in inches as twips; a text that is not a number is 0.
double marginTwips(const QString& inches);

// How the pages came out.
struct GridPrintResult {
    int pages = 0;
    double scale = 1;         // below 1 when the columns were shrunk to the page width
};

// Space left between a cell's border and its text, twips.
constexpr double kCellPadding = 45;

// Draws the grid's shown columns (hidden and zero-width ones left out), each
// at its print width (PrintWidths.h), on the
// sink's pages, starting on its current page: the heading rows (bold,
// centred), then each data row below the last while it fits above the bottom
// margin, a new page (with the headings again) when it does not. A data row
// whose every shown cell is bold prints bold; texts keep the alignment the
// grid shows them with. Columns wider together than the page between the
// margins are shrunk, font included, to fit across. A page always takes at
// least one data row, so a row taller than the page cannot stop the print.
GridPrintResult drawGrid(const GridSnapshot& grid, PageSink& sink, double lrMargin, double tbMargin);

// Prints the grid on the job's printer (else the program's current printer)
// as one job: shows the printer dialog first when asked (a cancelled dialog prints nothing and is
// no failure), turns the paper for the job and ends the document. False with
// the reason when the printer could not print.
bool printGridOnPrinter(const Grid& grid, const GridPrintJob& job, QString* error = nullptr);

} // namespace report_output
