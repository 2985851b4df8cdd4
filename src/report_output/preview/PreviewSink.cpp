/*
 * Runs a preview window through the sink's life: the constructor fills it and takes page 0,
 * openNextPage() moves m_page on to each added page, and finish() or abort() ends in drop(). The
 * window owns the pages; m_page only points at the one being drawn.
 */
#include "PreviewSink.h"

#include "PreviewPage.h"
#include "core/work/LongWork.h"
#include "frmWinPreview.h"
#include "platform/Ui.h"

namespace report_output {

PreviewSink::PreviewSink(const PreviewSetup& setup)
    : m_window(new frmWinPreview(setup.opener))
{
    // Otherwise closing would delete the window while drop() still has its pages to release one by
    // one.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false); // the sink lets it go (finish, abort)
    m_window->FormName = setup.opener;
    m_window->IsLandscape = setup.landscape;
    m_window->IsReport = setup.isReport;
    m_window->Report = setup.report;
    m_window->ReportTitle = setup.reportTitle;
    m_window->Parameter = setup.parameter;
    m_window->PrintFromPreview = setup.printFromPreview;
    if (!setup.sheet.isEmpty())
        m_window->setSheetSize(setup.sheet);
    // Must follow the settings above: taking page 0 loads the window, which reads the orientation,
    // the report flag and the sheet then.
    m_page = m_window->PicPreview(0);
}

PreviewSink::~PreviewSink()
{
    abort();
}

frmWinPreview* PreviewSink::window() const
{
    return m_window.data();
}

DrawTarget* PreviewSink::page()
{
    return m_page;
}

QSizeF PreviewSink::pageSize() const
{
    return m_page ? m_page->pageSize() : QSizeF();
}

bool PreviewSink::openNextPage()
{
    if (!m_window || !m_window->LoadNewPage(m_page)) {
        setError(QStringLiteral("The preview could not add a page."));
        return false;
    }
    return true;
}

bool PreviewSink::finish()
{
    if (!m_window)
        return false;
    Ui::showModal(m_window);
    drop();
    return true;
}

void PreviewSink::abort() { drop(); }

void PreviewSink::drop()
{
    m_page = nullptr;
    if (!m_window)
        return;
    // A page at a time, in a long work (the report previewed) telling it
    // between the pages, so that the window goes on.
    work::Progress* progress = work::Progress::current();
    m_window->dropPages([progress](int done, int total) {
        if (progress)
            progress->tell(QStringLiteral("Closing the preview"), done, total);
    });
    // The QPointer turns null here, so the destructor's abort() after a finish() does nothing.
    delete m_window.data();
}

} // namespace report_output
