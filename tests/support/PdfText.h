#pragma once
// The text of a PDF the program printed, as poppler's pdftotext reads it.
#include <QList>
#include <QString>
#include <QStringList>

namespace qotest {

// The text of every page in layout order; empty when the file cannot be read.
QString pdfText(const QString& file);
// The text of each page (pdftotext ends each page with a form feed).
QStringList pdfPages(const QString& file);

// One word of a printed page with its box, in points from the page's
// top-left corner, as pdftotext -bbox gives it.
struct PdfWord {
    int page = 0;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double pageWidth = 0, pageHeight = 0;
};
// Every word of every page; empty when the file cannot be read.
QList<PdfWord> pdfWords(const QString& file);
// What a reader would find wrong with where the words stand: a word over
// another (their boxes share more than a sliver) and a word off its page.
// Empty when every word stands clear.
QStringList wordClashes(const QList<PdfWord>& words);
// The clashes of the PDF's words, and every word of the texts given that is
// not among them (a text cut short or left off); empty when all is well.
QStringList wordFaults(const QString& file, const QStringList& wholeTexts);

} // namespace qotest
