#pragma once
// The grid's own print: the grid laid out on pages as it shows on screen, its
// heading rows repeated at the top of every page, no page heading of the
// report. Pages are drawn in twips on one drawing target; on the printer the
// job carries a document name and the chosen orientation.
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class DrawTarget;
class Grid;

namespace report_output {

// What the print method is handed, in its order of arguments.
struct GridPrintJob {
    QString docName;
    bool showDialog = false;
    int orientation = 1;      // 1 portrait, 2 landscape
    double lrMargin = 0;      // left and right margin, twips
    double tbMargin = 0;      // top and bottom margin, twips
};

// A margin box's text in inches as twips; a text that is not a number is 0.
double marginTwips(const QString& inches);

// The grid as the print draws it: the shown columns with their widths in
// twips and alignments, the heading rows, then the data rows.
struct GridPrintSource {
    struct Column {
        double width = 0;               // twips
        Qt::Alignment align = Qt::AlignLeft;
        int gridCol = 0;
    };
    struct Row {
        QStringList cells;              // one per column above
        QList<Qt::Alignment> aligns;    // empty: the columns' alignments
        bool bold = false;
    };
    QList<Column> columns;
    QList<Row> headings;
    QList<Row> rows;
    QString fontName = QStringLiteral("Tahoma");
    double fontSize = 8.25;

    // The grid's shown columns (hidden and zero-width ones left out), its
    // texts, alignments (numbers right under the general alignment), bold
    // rows and font.
    static GridPrintSource fromGrid(const Grid& grid);
};

// How the pages came out.
struct GridPrintResult {
    int pages = 0;
    double scale = 1;         // below 1 when the columns were shrunk to the page width
};

// Space left between a cell's border and its text, twips.
constexpr double kCellPadding = 45;

// Draws the grid on the target, starting on its current page: each row
// below the last while it fits above the bottom margin, a new page (with the
// headings again) when it does not. Columns wider together than the page
// between the margins are shrunk, font included, to fit across. A page
// always takes at least one data row, so a row taller than the page cannot
// stop the print.
GridPrintResult drawGrid(const GridPrintSource& src, DrawTarget& target, const QSizeF& pageTwips,
                         double lrMargin, double tbMargin);

// Prints the grid on the program's current printer as one job: shows the
// printer dialog first when asked (a cancelled dialog prints nothing and is
// no failure), turns the paper for the job and ends the document. False with
// the reason when the printer could not print.
bool printGridOnPrinter(const Grid& grid, const GridPrintJob& job, QString* error = nullptr);

} // namespace report_output
