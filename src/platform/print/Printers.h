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
// Printers in place of the machine's, for tests that need a known machine:
// the print system is never asked; the list holds these names (in this
// order, then "PDF") with that default, and a job on one of them is written
// as a PDF file into jobFolder ("<printer> <n>.pdf"), where a test reads what
// the printer was sent (with no folder the printer takes no job). No names:
// a machine without a printer. The current printer is left as it is.
void setStandIn(const QStringList& names, const QString& defaultName, const QString& jobFolder = {});

// The current printer, shared by every dialog. It starts on the platform's
// default printer, or on "PDF" when there is none; its origin is the
// paper's top-left corner.
QPrinter& current();
QString currentName();
// Makes the named printer current and sets its output anew (the format, the
// printer, no file left from an earlier job); false (and nothing changed)
// for a name that is not listed. The paper and the orientation stay.
bool select(const QString& name);

// After the system's printer dialog worked on the current printer: the
// printer chosen there becomes the current one, its output set anew. A
// printer left writing a PDF file is "PDF" (a stand-in stays as it was); a
// printer the list does not hold leaves the current one.
void takeDialogChoice();

// The output of one print job on the current printer.
struct JobOutput {
    bool ok = false;
    QString file;            // the file the job writes ("PDF" and stand-in printers)
    bool pdfPrinter = false; // the file is the "PDF" printer's, told to the user
    QString error;           // why the job cannot be sent
};
// Sets the current printer's whole output anew for one job, from the name
// chosen, never from what an earlier job or dialog left: the "PDF" printer a
// new file, a stand-in its job file, a real printer the printer itself with
// no output file. A printer that cannot take the job says so.
JobOutput setUpJob();
// What a job says when the printer would not start it.
QString notStartedText(const QString& printer);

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
