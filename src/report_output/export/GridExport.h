#pragma once
// The spreadsheet copy of a report grid. File type "xls" (anything but
// exactly "csv") gives the full sheet: company, address, title and parameter
// lines, the column captions in the grid's font, the grid's column widths, a
// frame, a rule under the captions, rules between the columns and a rule
// above and below every row marked "Line". File type "csv" gives a plain
// sheet: one report-kind line, captions and data, no lines. Both write an
// .xlsx workbook; no comma-separated file is written.
#include "platform/grid/GridSnapshot.h"
#include "report_output/heading/ReportHeading.h"

#include <QString>
#include <functional>

namespace report_output {

// How far an export has come: the step, its parts done and its count of
// parts (the columns laid out, then the cells written); false stops it and
// nothing is written.
using ExportProgress = std::function<bool(const QString& step, qint64 done, qint64 total)>;

// The full sheet's heading: the company's name and its three address lines,
// the title, the parameter line (always written, on row 6) and the first five
// further lines that are not empty, one a row.
class GridExport {
public:
    QString fileType = QStringLiteral("xls");
    ReportHeading heading;
    QString xDbc; // "SALE": the plain sheet says "Sales Report", anything else "Purchase Report"

    bool plain() const { return fileType == QLatin1String("csv"); }
    // The further heading lines the sheet has room for.
    QStringList moreLines() const { return heading.parameters.mid(0, 5); }

    // The sheet row (from 1) of the column captions.
    int captionRow() const;

    // The sheet column (from 1) of the centred heading lines: half the grid's
    // columns, hidden ones counted, a half rounded to even as the spreadsheet
    // rounds it; at least column A.
    static int headingColumn(int gridCols);

    // The letter name of sheet column n (1: "A" ... 52: "AZ"); empty past 52,
    // where no frame and no lines are drawn.
    static QString columnLetters(int n);

    // The file written for a file name: the name with spaces trimmed and the
    // workbook extension added.
    static QString workbookPath(const QString& fileName);

    // Writes the workbook at path (an existing file is replaced, once the
    // new one is whole: asking first is the caller's part), telling the
    // progress as it goes. False with the reason when the file could not be
    // made or the progress stopped it (the file at path is then as it was);
    // `notes` says what the file holds other than the grid shows (a text
    // cut to what a cell holds).
    bool write(const GridSnapshot& grid, const QString& path, const ExportProgress& progress = {},
               QString* error = nullptr, QString* notes = nullptr) const;
};

// What an export stopped by its Cancel tells: no file was written.
QString exportCancelledText();

// The file name box after the save dialog: the chosen name less its last four
// characters (its extension); a name shorter than that leaves the box as it was.
QString fileNameFromDialog(const QString& chosen, const QString& current);

} // namespace report_output
