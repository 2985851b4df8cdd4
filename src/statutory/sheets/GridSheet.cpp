/*
 * Lays report grids and their headings onto sheet canvases and takes a workbook from layout to the
 * closing message. writeWorkbook settles the path, reads the window's grid into a snapshot and
 * passes it to writeWorkbookInWork, which lays out and saves on the work's thread. The body and
 * the ending of that work share one Book holding the workbook, the result and the reason for a
 * failure. A caller with several sheets uses writeWorkbookInWork directly and fills them with
 * writeSheetHeading and copyGrid.
 */
#include "GridSheet.h"

#include "core/work/LongWork.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/xlsx/SheetCanvas.h"
#include "platform/xlsx/XlsxWriter.h"
#include "report_output/export/GridExport.h"
#include "report_output/request/GridInWork.h"
#include "report_output/workbook/GridWorkbook.h"
#include "reports/framework/ReportWindow.h"

#include <QDir>
#include <algorithm>

namespace statutory {

void writeSheetHeading(xlsx::SheetCanvas& sheet, const SheetHeading& h, int columns)
{
    // A grid with no columns still gets a heading one cell wide: 0 becomes 1, so the merged range
    // cannot end before it starts.
    const int last = std::max(columns, 1);
    auto line = [&](int row, const QString& text, double size = 10, bool underline = false) {
        sheet.merge(xlsx::CellRange::of(row, 1, row, last), text, lists::sheetHeadingStyle(size, underline));
    };
    line(1, h.company, 12, true);
    line(2, h.address);
    line(3, h.parameter);
    // Row 4 stays empty as a gap; an empty parameter leaves rows 3 and 6 merged but blank.
    line(5, h.title);
    line(6, h.parameter);
}

int copyGrid(xlsx::SheetCanvas& sheet, const GridSnapshot& grid, int captionRow, const QList<int>& dateColumns)
{
    lists::GridLayout layout;
    layout.captionRow = captionRow;
    layout.designedWidths = true;
    layout.cells = lists::GridLayout::Cells::Return;
    layout.dateColumns = dateColumns;
    layout.bothRows = true;
    return lists::layGrid(sheet, grid, layout);
}

void writeWorkbookInWork(work::LongWork& work, const QString& path, bool readsData,
                         std::function<bool(xlsx::CanvasBook& book, QString* error)> lay, std::function<void()> written)
{
    struct Book {
        xlsx::CanvasBook workbook;
        QString why, notes;
        bool saved = false;
    };
    // Shared by the body and the ending, which outlive this call; the last holder to go frees it.
    auto book = std::make_shared<Book>();
    auto body = [book, path, lay = std::move(lay)](work::Progress& p) {
        p.step(QStringLiteral("Laying out the workbook"));
        // The order matters: a failed layout, or a cancel during it, stops before save is reached.
        book->saved = lay(book->workbook, &book->why) && !p.cancelled()
                      && book->workbook.save(path, &book->why, &book->notes, [&p](qint64 done, qint64 total) {
                             return p.tell(QStringLiteral("Writing the workbook"), done, total);
                         });
    };
    // Told by the work itself, so `work` is there.
    work::LongWork* const w = &work;
    auto ended = [book, path, w, written = std::move(written)](work::LongWork::Outcome outcome) {
        // A cancel that comes after the file was saved falls through to the success message, since
        // the workbook is then in place.
        if (outcome == work::LongWork::Outcome::Cancelled && !book->saved) {
            Ui::MsgBox(report_output::exportCancelledText(), Ui::Icon::Information, Ui::Buttons::Ok,
                       QStringLiteral("Cancelled"));
            return;
        }
        if (outcome == work::LongWork::Outcome::NoConnection)
            book->why = w->error().desc;
        if (!book->saved) {
            Ui::MsgBox(book->why, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Export"));
            return;
        }
        Ui::MsgBox(xlsx::withNotes(QStringLiteral("The workbook has been written to ") + QDir::toNativeSeparators(path),
                                   book->notes),
                   Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Export"));
        if (written)
            written();
    };
    if (readsData)
        work.start(std::move(body), std::move(ended));
    else
        work.startWithoutDatabase(std::move(body), std::move(ended));
}

void writeWorkbook(reports::ReportWindow& window, const QString& fileName, const QString& sheetName,
                   const std::function<void(xlsx::SheetCanvas& sheet, const GridSnapshot& grid)>& lay)
{
    const QString path = QDir(AppEnv::home()).filePath(fileName);
    // Asked before the grid is read, so that a refusal costs no waiting.
    if (!xlsx::mayReplace(path))
        return;
    // The report's grid read a part at a time, the window answering.
    // The rows are let go on the work's thread that lays them out (or apart,
    // when the reading was cancelled).
    report_output::SnapshotHere read;
    const work::LongWork::Outcome outcome = window.longWork().runHere(
        [&](work::Progress& p) { read.grid = report_output::snapshotInWork(*window.grid(), &p); });
    if (!report_output::readHereCameThrough(outcome))
        return;
    // lay and sheetName are copied because this runs after the call has returned; false, because
    // the snapshot already holds the data and no connection is needed.
    writeWorkbookInWork(window.longWork(), path, false, [grid = std::move(read.grid), lay, sheetName](xlsx::CanvasBook& book, QString*) {
        lay(book.add(sheetName), grid);
        return true;
    });
}

} // namespace statutory
