#pragma once
// The text of a PDF the program printed, as poppler's pdftotext reads it.
#include <QString>
#include <QStringList>

namespace qotest {

// The text of every page in layout order; empty when the file cannot be read.
QString pdfText(const QString& file);
// The text of each page (pdftotext ends each page with a form feed).
QStringList pdfPages(const QString& file);

} // namespace qotest
