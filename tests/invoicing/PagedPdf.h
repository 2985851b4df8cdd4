#pragma once
// A paged layout printed on the "PDF" printer into a file of the test's
// folder, and the file's text as pdftotext reads it (form feeds between the
// pages).
#include "PdfText.h"
#include "platform/print/Printers.h"
#include "report_output/print/PagePen.h"
#include "report_output/print/PageSink.h"

#include <QDir>
#include <functional>

namespace pagedpdf {

inline QString print(const QString& dir, const QString& name, const std::function<bool(report_output::PageJob&)>& draw)
{
    const QString file = QDir(dir).filePath(name + QStringLiteral(".pdf"));
    Printers::select(Printers::pdfName());
    Printers::setPaperCode(9);
    Printers::setPdfOutputFile(file);
    bool ok = false;
    {
        report_output::PrinterSink sink;
        report_output::PageJob job(sink);
        ok = draw(job) && sink.finish();
    }
    Printers::setPdfOutputFile(QString());
    return ok ? qotest::pdfText(file) : QString();
}

} // namespace pagedpdf
