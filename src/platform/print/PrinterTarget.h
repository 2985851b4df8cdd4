#pragma once
// The current printer as a drawing target. The print job begins with the
// first drawing and ends with endDoc (or when the target goes away), so each
// target is one job, its output set anew from the printer chosen
// (Printers::setUpJob). On the "PDF" printer the job writes a PDF file.
#include "DrawTarget.h"

#include <QPainter>
#include <memory>

class QPrinter;

class PrinterTarget : public PainterTarget {
public:
    PrinterTarget();
    ~PrinterTarget() override;

    bool newPage() override;
    bool endDoc() override;
    // Gives the job up: the printer is asked to drop it, and the file the
    // job wrote (the "PDF" printer's) is removed.
    void abortDoc();

    // Why the job could not start (empty while it is fine).
    QString error() const { return m_error; }
    QPrinter* printer() const { return m_printer; }
    // The PDF file this job writes (empty on a real printer).
    QString pdfFile() const { return m_pdfFile; }

protected:
    QPaintDevice* device() const override;
    QPainter* painter() override;

private:
    bool begin();
    QPrinter* m_printer;
    std::unique_ptr<QPainter> m_painter;
    bool m_failed = false;
    QString m_error;
    QString m_file;    // the file the job writes, if any
    QString m_pdfFile; // the same, when it is the "PDF" printer's
};
