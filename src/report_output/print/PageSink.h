#pragma once
// Where paged output goes. Every layout that fills pages (grid reports,
// slips, invoices, return forms) draws on a PageSink: the printer, the
// preview window or a recording kept by tests, all alike. The layout draws on
// page() through the drawing vocabulary (PageDraw.h) or PrintText, asks for
// newPage() when a page is full, and never ends the output itself: the run
// that opened the sink (PrintRun.h) calls finish() or, when drawing failed,
// abort().
//
//   bool drawSlip(PageSink& sink, const Slip& s)
//   {
//       DrawTarget& page = *sink.page();
//       drawText(page, 500, 720, s.title, kTitle);
//       ...
//       return sink.newPage(); // the next copy on a page of its own
//   }
//
// A sink is one job: used once, from its first page to finish() or abort().
#include <QSizeF>
#include <QString>
#include <memory>

class DrawTarget;
class PrinterTarget;
class RecordingTarget;

namespace report_output {

class PageSink {
public:
    PageSink() = default;
    virtual ~PageSink() = default;
    PageSink(const PageSink&) = delete;
    PageSink& operator=(const PageSink&) = delete;

    // The page being drawn on. It keeps its font, colour and current
    // position from one drawing to the next.
    virtual DrawTarget* page() = 0;
    // A page's size in twips, as a layout is to fill it.
    virtual QSizeF pageSize() const = 0;
    // Closes the current page and opens the next one, which page() then
    // gives. False when the output failed (error() says why), or when it
    // runs as long work whose Cancel was pressed (work::LongWork): the
    // layout then stops drawing and the run gives the job up.
    bool newPage();
    // The error of a page refused because the work was cancelled.
    static QString cancelledText();
    // Ends the output: the printer's job ends (the sheets come out), the
    // preview is shown and this returns when the operator closes it. False
    // when the output failed.
    virtual bool finish() = 0;
    // Gives the output up: the printer's job is dropped, the preview is
    // closed without being shown.
    virtual void abort() = 0;

    // The pages opened so far, the first one included.
    int pageCount() const { return m_pages; }
    QString error() const { return m_error; }

protected:
    virtual bool openNextPage() = 0;
    void setError(const QString& e) { m_error = e; }

private:
    int m_pages = 1;
    QString m_error;
};

// The printer: one print job on the current printer.
class PrinterSink : public PageSink {
public:
    PrinterSink();
    ~PrinterSink() override;
    DrawTarget* page() override;
    QSizeF pageSize() const override;
    bool finish() override;
    void abort() override;
    // The PDF file the "PDF" printer writes (empty on a real printer).
    QString pdfFile() const;

protected:
    bool openNextPage() override;

private:
    std::unique_ptr<PrinterTarget> m_target;
};

// A recording target as the pages (tests): a new page moves the recording
// to its next page number; finish ends its document.
class RecordingSink : public PageSink {
public:
    RecordingSink(RecordingTarget& target, const QSizeF& pageSize);
    DrawTarget* page() override;
    QSizeF pageSize() const override { return m_size; }
    bool finish() override;
    void abort() override { m_aborted = true; }
    bool aborted() const { return m_aborted; }

protected:
    bool openNextPage() override;

private:
    RecordingTarget& m_target;
    QSizeF m_size;
    bool m_aborted = false;
};

} // namespace report_output
