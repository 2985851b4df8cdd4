#pragma once
// Every printed page family drawn as the program prints it: each slip layout
// of the slip dialogs, with a filled sample document and the options a dialog
// opens with, through the page sink onto pictures (one PNG a layout, its
// pages one below the other) and onto a recording that is looked over for a
// text crossing a line drawn on the page.
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class RecordingTarget;

namespace report_output {
class PageSink;
}

namespace gallery {

struct PageFamily {
    QString name; // the layout, as the index names it
    QSizeF sheet; // twips
    // Draws its pages on the sink; false with the reason.
    std::function<bool(report_output::PageSink& sink, QString* error)> draw;
};

struct PageShot {
    QString name;
    QString picture; // file name in the output folder; "" when none was written
    int pages = 0;
    QSize size;      // of the picture
    QStringList faults;
};

// The slip layouts, with a sample document and the login's heading.
std::vector<PageFamily> slipPageFamilies();

// The tax invoice in its two forms and a report page, over the sample data.
std::vector<PageFamily> billAndReportPageFamilies();

// Faults a reader sees on the recorded pages: a text that a line of a box,
// rule or frame runs through.
QStringList crossingFaults(const RecordingTarget& pages);

// The family drawn on a recording (looked over) and on pictures (written to
// `outDir`).
PageShot drawPages(const PageFamily& family, const QString& outDir);

// "page name: fault" lines.
QStringList pageFindingLines(const std::vector<PageShot>& shots);

// The index's section of the pages: each picture with its name, page count
// and faults.
QString pagesIndexHtml(const std::vector<PageShot>& shots);

} // namespace gallery
