#include "PrinterTarget.h"

#include "Printers.h"
#include "platform/AppEnv.h"

#include <QDateTime>
#include <QFile>
#include <QPrinter>

PrinterTarget::PrinterTarget(QPrinter* printer)
    : m_printer(printer ? printer : &Printers::current())
{
}

PrinterTarget::~PrinterTarget()
{
    endDoc();
}

QPaintDevice* PrinterTarget::device() const
{
    return m_printer;
}

bool PrinterTarget::begin()
{
    if (m_painter)
        return true;
    if (m_failed)
        return false;
    if (m_printer->outputFormat() == QPrinter::PdfFormat) {
        m_pdfFile = Printers::pdfOutputFile();
        if (m_pdfFile.isEmpty()) {
            // A new file for every job, named by the time.
            const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
            m_pdfFile = AppEnv::path(QStringLiteral("Print-%1.pdf").arg(stamp));
            for (int n = 2; QFile::exists(m_pdfFile); ++n)
                m_pdfFile = AppEnv::path(QStringLiteral("Print-%1-%2.pdf").arg(stamp).arg(n));
        }
        m_printer->setOutputFileName(m_pdfFile);
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer)) {
        m_painter.reset();
        m_failed = true;
        m_error = QStringLiteral("The printer \"%1\" could not start printing.").arg(m_printer->printerName());
        return false;
    }
    m_painter->setRenderHint(QPainter::Antialiasing);
    return true;
}

QPainter* PrinterTarget::painter()
{
    return begin() ? m_painter.get() : nullptr;
}

bool PrinterTarget::newPage()
{
    DrawTarget::newPage();
    return begin() && m_printer->newPage();
}

bool PrinterTarget::endDoc()
{
    if (!m_painter)
        return !m_failed;
    const bool ok = m_painter->end();
    m_painter.reset();
    if (!m_pdfFile.isEmpty())
        Printers::setLastPdfFile(m_pdfFile);
    return ok;
}

void PrinterTarget::abortDoc()
{
    if (!m_painter)
        return;
    m_printer->abort();
    m_painter->end();
    m_painter.reset();
    m_failed = true; // nothing more is drawn on this job
    if (!m_pdfFile.isEmpty())
        QFile::remove(m_pdfFile);
}
