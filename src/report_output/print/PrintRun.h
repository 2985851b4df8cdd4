#pragma once
// One run of a paged output, the same for every print dialog: the printer
// and paper checks, then a page sink (the printer, or the preview window),
// the drawing, and the end of the job (the preview shown), or the failure
// reported. A dialog makes its own checks first (its boxes, its messages),
// fills a PrintRun and hands over the drawing:
//
//   PrintRun run;
//   run.to = preview ? PrintRun::To::Preview : PrintRun::To::Printer;
//   run.printer = cmbPrinter->currentText();
//   run.paperCode = cmbPaper->currentData().toInt();
//   run.copies = copies;
//   runPrint(run, [&](PageSink& sink, QString*) { return drawSlip(sink, slip); });
//
// On the printer every copy is a print job of its own, drawn again from the
// start; the preview draws once. A drawing that fails gives its job up (the
// printer drops it, the preview is not shown) and the run ends there. A run
// inside long work (work::LongWork::runHere) ends the same way, unreported,
// when its Cancel is pressed: the page being drawn is the last.
#include "report_output/preview/PreviewSink.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace report_output {

class PageSink;

struct PrintRun {
    enum class To { Printer, Preview };
    To to = To::Printer;
    // A name of the printer list made current for the run (and after it);
    // empty: the current printer.
    QString printer;
    // A paper code of the paper list given to the printer (and kept); 0: the
    // paper as it is. The preview's pages take the paper's size.
    int paperCode = 0;
    // Printer only: 1 portrait, 2 landscape, 0 as it is. The printer is
    // turned back, and its document name put back, after the run.
    int orientation = 0;
    QString docName;
    int copies = 1; // printer only; 0 prints nothing
    PreviewSetup preview;

    // What the run says when it stops (shown in a message box with this
    // title unless showMessages is off).
    QString noPrinterText = QStringLiteral("The printer is not installed.");
    QString noPaperText = QStringLiteral("The printer cannot take this paper size.");
    QString failureText = QStringLiteral("The pages could not be printed.");
    QString title = QStringLiteral("Print Error");
    bool showMessages = true;
};

enum class PrintRunResult {
    Done,      // every job ended, or the preview was shown
    Stopped,   // a check failed: nothing was drawn
    Failed,    // the drawing or the printer failed: that job was given up
    Cancelled, // the work's Cancel was pressed: that job was given up, nothing said
};

// "The pages were written to the PDF file:" and the files, a line each.
QString pdfWrittenText(const QStringList& files);

// What a print or preview given up by its Cancel tells.
QString printCancelledText();

// Fills the pages of one job. False gives the job up; error, when given,
// says why (the sink's own error is used otherwise).
using DrawPages = std::function<bool(PageSink& sink, QString* error)>;

// Runs the output; error receives the message the run ended with. Jobs on
// the "PDF" printer that named their own files (no output file set) end with
// a message saying where the files are (pdfWrittenText).
PrintRunResult runPrint(const PrintRun& run, const DrawPages& draw, QString* error = nullptr);

} // namespace report_output
