#pragma once
// The printers of the machine and the program's one current printer. A
// printer named "PDF" is always listed: it writes a PDF file, so printing
// works on a machine with no printer at all.
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPrinter;

namespace Printers {

inline QString pdfName() { return QStringLiteral("PDF"); }

// Device names of the machine's printers in the platform's order, then "PDF".
// The platform is asked once per run: a printer added later shows after a
// restart.
QStringList names();
// The platform's default printer; empty when it names none.
QString platformDefault();
// A list of printers in place of the ones the print system reports (in its
// order, with its default's name), for tests that need a known machine; an
// empty list puts the print system's back. The current printer is left as
// it is.
void setStandIn(const QStringList& names, const QString& defaultName);

// The current printer, shared by every dialog. It starts on the platform's
// default printer, or on "PDF" when there is none; its origin is the
// paper's top-left corner.
QPrinter& current();
QString currentName();
// Makes the named printer current; false (and nothing changed) for a name
// that is not listed.
bool select(const QString& name);

// Paper by the standard paper-size codes (9 A4, 11 A5, 1 Letter, 5 Legal,
// 40 and 41 fanfold); false for a code that names no known size.
bool setPaperCode(int code);
int paperCode();
QPageSize pageSizeForCode(int code);

// The current printer's sheet in twips, as it is turned (portrait or landscape).
QSizeF pageSizeTwips();
// The same for any printer.
QSizeF pageSizeTwips(const QPrinter& printer);

// Where the "PDF" printer writes. Empty (the default) gives a new file named
// by the time in the data folder for every print job.
void setPdfOutputFile(const QString& path);
QString pdfOutputFile();
// The file the last job on the "PDF" printer wrote.
QString lastPdfFile();
void setLastPdfFile(const QString& path);

} // namespace Printers
