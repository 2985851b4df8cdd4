/*
 * Makes the printer and paper a run asks for current, then lets the caller's drawing fill one
 * preview or one printer job per copy. runPrint does its checks before it opens a sink, and runJob
 * turns a failure of the drawing or the sink into a text, where an empty text means success. Each
 * early end goes through stop, which hands that text to the caller and shows it unless the work
 * was cancelled.
 */
#include "PrintRun.h"

#include "core/work/LongWork.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"
#include "report_output/print/PageSink.h"

#include <QPageLayout>
#include <QPrinter>

namespace report_output {

namespace {

// The current printer's orientation and document name, put back at the end
// of the run.
class PrinterJobSettings {
public:
    // The old orientation and name are read in the initialiser list, before the body changes them.
    explicit PrinterJobSettings(const PrintRun& run)
        : m_printer(Printers::current()), m_orientation(m_printer.pageLayout().orientation()),
          m_docName(m_printer.docName())
    {
        if (run.orientation == 1 || run.orientation == 2)
            m_printer.setPageOrientation(run.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        m_printer.setDocName(run.docName);
    }
    // Runs on each way out of runPrint once the object exists, so a failed copy also puts the
    // printer back.
    ~PrinterJobSettings()
    {
        m_printer.setPageOrientation(m_orientation);
        m_printer.setDocName(m_docName);
    }

private:
    QPrinter& m_printer;
    QPageLayout::Orientation m_orientation;
    QString m_docName;
};

// The run is long work whose Cancel was pressed: its job was given up.
bool cancelled()
{
    const work::Progress* w = work::Progress::current();
    return w && w->cancelled();
}

PrintRunResult stop(const PrintRun& run, PrintRunResult result, const QString& text, QString* error)
{
    // Only a failed job can count as cancelled; a printer or paper check that fails is reported as
    // Stopped even then.
    if (result == PrintRunResult::Failed && cancelled()) {
        if (error)
            *error = PageSink::cancelledText();
        return PrintRunResult::Cancelled; // nothing to report: the person asked for it
    }
    if (error)
        *error = text;
    if (run.showMessages)
        Ui::MsgBox(text, result == PrintRunResult::Stopped ? Ui::Icon::Exclamation : Ui::Icon::Critical,
                   Ui::Buttons::Ok, run.title);
    return result;
}

// Draws one job on the sink and ends it; the failure's text, or empty.
QString runJob(PageSink& sink, const PrintRun& run, const DrawPages& draw)
{
    QString why;
    // The drawing's own reason comes first, then the sink's. failureText must not be empty:
    // without a reason it is the whole result, and an empty result reads as success.
    if (!draw(sink, &why)) {
        sink.abort();
        if (why.isEmpty())
            why = sink.error();
        return why.isEmpty() ? run.failureText : run.failureText + QLatin1Char('\n') + why;
    }
    if (!sink.finish())
        return sink.error().isEmpty() ? run.failureText : run.failureText + QLatin1Char('\n') + sink.error();
    return {};
}

} // namespace

QString pdfWrittenText(const QStringList& files)
{
    return QStringLiteral("The pages were written to the PDF file:\n") + files.join(QLatin1Char('\n'));
}

QString printCancelledText() { return QStringLiteral("Printing Cancelled. Nothing was printed."); }

PrintRunResult runPrint(const PrintRun& run, const DrawPages& draw, QString* error)
{
    if (error)
        error->clear();
    if (!run.printer.isEmpty() && !Printers::select(run.printer))
        return stop(run, PrintRunResult::Stopped, run.noPrinterText, error);
    if (run.paperCode != 0 && !Printers::setPaperCode(run.paperCode))
        return stop(run, PrintRunResult::Stopped, run.noPaperText, error);

    // The preview returns before PrinterJobSettings is made, so orientation and document name
    // apply to printing only.
    if (run.to == PrintRun::To::Preview) {
        PreviewSink sink(run.preview);
        const QString failed = runJob(sink, run, draw);
        return failed.isEmpty() ? PrintRunResult::Done : stop(run, PrintRunResult::Failed, failed, error);
    }
    const PrinterJobSettings job(run);
    QStringList written;
    // With 3 copies and a failure in the second, the first job has already ended and the third is
    // never started. With 0 copies the result is Done.
    for (int copy = 0; copy < run.copies; ++copy) {
        PrinterSink sink;
        const QString failed = runJob(sink, run, draw);
        if (!failed.isEmpty())
            return stop(run, PrintRunResult::Failed, failed, error);
        if (!sink.pdfFile().isEmpty())
            written << sink.pdfFile();
    }
    // The "PDF" printer names its files itself: the user is told where they are.
    if (!written.isEmpty() && Printers::pdfOutputFile().isEmpty())
        Ui::MsgBox(pdfWrittenText(written), Ui::Icon::Information, Ui::Buttons::Ok, Printers::pdfName());
    return PrintRunResult::Done;
}

} // namespace report_output
