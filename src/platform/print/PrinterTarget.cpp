/*
 * Opens the print job lazily on the printer shared by the whole program: painter() and newPage()
 * both go through begin(), which has Printers set up the output and then opens the QPainter. An
 * open m_painter means a job is running, and endDoc() or abortDoc() closes it. m_failed is never
 * cleared, so after a failed start or an aborted job this target begins no other.
 */
#include "PrinterTarget.h"

#include "Printers.h"
#include "platform/PrivateFiles.h"

#include <QFile>
#include <QPrinter>

PrinterTarget::PrinterTarget() : m_printer(&Printers::current()) {}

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
    const Printers::JobOutput out = Printers::setUpJob();
    if (!out.ok) {
        m_failed = true;
        m_error = out.error;
        return false;
    }
    m_file = out.file;
    if (out.pdfPrinter)
        m_pdfFile = out.file;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer)) {
        m_painter.reset();
        m_failed = true;
        m_error = Printers::notStartedText(Printers::currentName());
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
    // With no job open the answer is whether one failed: a target never drawn on gives true.
    if (!m_painter)
        return !m_failed;
    const bool ok = m_painter->end();
    m_painter.reset();
    if (!m_file.isEmpty())
        PrivateFiles::ownerOnly(m_file);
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
    if (!m_file.isEmpty())
        QFile::remove(m_file);
}
