#pragma once
// The preview window as a page sink: the first page is the window's page 0,
// every new page is loaded after the last one, and finish() shows the window
// modally (it opens on the last page) and returns when the operator closes
// it. The sink makes the window with the opener's members and lets go of it
// when it is done: shown and closed, or given up unshown; its pages go a
// page at a time, the long work that previews telling its progress between
// them.
#include "report_output/print/PageSink.h"

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <functional>

class frmWinPreview;
class PreviewPage;
class QWidget;

namespace report_output {

struct PreviewSetup {
    QWidget* opener = nullptr; // FormName
    bool landscape = false;    // IsLandscape
    bool isReport = false;     // IsReport: shows "Format Font"
    QString report, reportTitle, parameter;
    std::function<void()> printFromPreview; // a report opener's answer to the preview's Print
    QSizeF sheet;              // the sheet in twips; empty: the current printer's
};

class PreviewSink : public PageSink {
public:
    explicit PreviewSink(const PreviewSetup& setup = {});
    ~PreviewSink() override;

    DrawTarget* page() override;
    QSizeF pageSize() const override;
    bool finish() override;
    void abort() override;

    // The window while the sink holds it (nullptr after finish or abort).
    frmWinPreview* window() const;

protected:
    bool openNextPage() override;

private:
    // The window goes, its pages first, a page at a time.
    void drop();
    QPointer<frmWinPreview> m_window;
    PreviewPage* m_page = nullptr;
};

} // namespace report_output
