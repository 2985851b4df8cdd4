/*
 * Turns and ends pages for a printer or a recording target. The shared newPage() looks for a
 * cancelled long work first, then leaves the turn to the sink's own openNextPage() and counts it
 * if it succeeded. The printer sink copies its target's failures into error(), where the caller
 * finds the reason after a false result.
 */
#include "PageSink.h"

#include "core/work/LongWork.h"
#include "platform/print/PrinterTarget.h"
#include "platform/print/Printers.h"
#include "platform/print/RecordingTarget.h"

#include <QPrinter>

namespace report_output {

bool PageSink::newPage()
{
    // Long output stops at a page's end once its Cancel was pressed.
    if (const work::Progress* w = work::Progress::current(); w && w->cancelled()) {
        setError(cancelledText());
        return false;
    }
    if (!openNextPage())
        return false;
    // Counted only after success, so a refused page leaves pageCount() at the pages really opened.
    ++m_pages;
    return true;
}

QString PageSink::cancelledText() { return QStringLiteral("The printing was cancelled."); }

PrinterSink::PrinterSink() : m_target(std::make_unique<PrinterTarget>()) {}

PrinterSink::~PrinterSink() = default;

DrawTarget* PrinterSink::page()
{
    return m_target.get();
}

QSizeF PrinterSink::pageSize() const
{
    return Printers::pageSizeTwips(*m_target->printer());
}

bool PrinterSink::openNextPage()
{
    if (m_target->newPage())
        return true;
    // The target's own message wins; the general text only ensures that a failure is not left
    // without a reason.
    setError(m_target->error().isEmpty() ? QStringLiteral("The printer could not start a new page.")
                                         : m_target->error());
    return false;
}

bool PrinterSink::finish()
{
    const bool ended = m_target->endDoc();
    // The error is looked at before the result of endDoc(), so a job that reports an error counts
    // as failed even if it ended.
    if (!m_target->error().isEmpty()) {
        setError(m_target->error());
        return false;
    }
    if (!ended) {
        setError(QStringLiteral("The printer could not finish printing."));
        return false;
    }
    return true;
}

void PrinterSink::abort()
{
    m_target->abortDoc();
}

QString PrinterSink::pdfFile() const
{
    return m_target->pdfFile();
}

RecordingSink::RecordingSink(RecordingTarget& target, const QSizeF& pageSize)
    : m_target(target), m_size(pageSize)
{
}

DrawTarget* RecordingSink::page()
{
    return &m_target;
}

bool RecordingSink::openNextPage()
{
    return m_target.newPage();
}

bool RecordingSink::finish()
{
    return m_target.endDoc();
}

} // namespace report_output
