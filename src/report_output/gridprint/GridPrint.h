#pragma once
// The grid's own print: the grid laid out on pages as it shows on screen, its
// heading rows repeated at the top of every page, no page heading of the
// report. Pages are drawn in twips on a page sink; on the printer the
// job carries a document name and the chosen orientation.
#include "platform/grid/GridSnapshot.h"

#include <QString>

#include <functional>

class Grid;

namespace work {
class LongWork;
}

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
    // A page could not be opened, or the long work the drawing runs in was
    // cancelled: the drawing stopped there.
    bool failed = false;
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
// Inside long work (work::LongWork::runHere) the work is told the page and
// the rows done, and its Cancel stops the drawing after the row being drawn.
GridPrintResult drawGrid(const GridSnapshot& grid, PageSink& sink, double lrMargin, double tbMargin);

// Prints the grid on the job's printer (else the program's current printer)
// as one job: shows the printer dialog first when asked (a cancelled dialog prints nothing and is
// no failure), turns the paper for the job and ends the document. False with
// the reason when the printer could not print or the long work it runs in
// was cancelled (the job is then given up).
bool printGridOnPrinter(const Grid& grid, const GridPrintJob& job, QString* error = nullptr);

// Runs a grid's print (`print`, false with the reason on a failure) in its
// window's long work: the window names the page and its Cancel gives the
// job up, which is told as such; a failure shows its reason.
void printGridInWork(work::LongWork& work, const std::function<bool(QString* error)>& print);

} // namespace report_output
