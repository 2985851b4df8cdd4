#include "Printers.h"

#include "platform/AppEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>
#include <optional>

namespace Printers {
namespace {
std::unique_ptr<QPrinter> g_printer;
QString g_name;
QString g_pdfFile;
QString g_lastPdf;

// The print system is asked once per run: every dialog lists the printers,
// and each question to it can take a good part of a second.
struct PlatformPrinters {
    QStringList names;
    QString defaultName;
    QString jobFolder; // stand-ins only: where their jobs are written
};

std::optional<PlatformPrinters> g_standIn;

const PlatformPrinters& platformPrinters()
{
    if (g_standIn)
        return *g_standIn;
    static const PlatformPrinters p{QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName(), {}};
    return p;
}

// Points the printer at the named one: "PDF" (and every stand-in) writes a
// PDF file, given to each job; a printer of the print system is the printer
// itself with no file left from an earlier job, which would take its pages
// otherwise. False when the printer could not be made that one.
bool pointAt(QPrinter& p, const QString& name)
{
    if (name == pdfName() || g_standIn) {
        p.setOutputFormat(QPrinter::PdfFormat);
        return true;
    }
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(name);
    p.setOutputFileName(QString());
    return p.outputFormat() == QPrinter::NativeFormat && p.printerName() == name && p.outputFileName().isEmpty();
}

QString notTaken(const QString& printer)
{
    return QStringLiteral("The printer \"%1\" did not take the job: nothing was printed.").arg(printer);
}

// A new file in the data folder named by the time.
QString newPdfFile()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    QString file = AppEnv::path(QStringLiteral("Print-%1.pdf").arg(stamp));
    for (int n = 2; QFile::exists(file); ++n)
        file = AppEnv::path(QStringLiteral("Print-%1-%2.pdf").arg(stamp).arg(n));
    return file;
}

// The next job file of a stand-in printer.
QString standInJobFile(const QString& folder, const QString& printer)
{
    QString name = printer;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString file;
    for (int n = 1; file.isEmpty() || QFile::exists(file); ++n)
        file = QDir(folder).filePath(QStringLiteral("%1 %2.pdf").arg(name).arg(n));
    return file;
}
} // namespace

QStringList names()
{
    QStringList list = platformPrinters().names;
    if (!list.contains(pdfName(), Qt::CaseInsensitive))
        list.append(pdfName());
    return list;
}

QString platformDefault()
{
    return platformPrinters().defaultName;
}

void setStandIn(const QStringList& names, const QString& defaultName, const QString& jobFolder)
{
    g_standIn = PlatformPrinters{names, defaultName, jobFolder};
}

QPrinter& current()
{
    if (!g_printer) {
        g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        g_printer->setFullPage(true);
        const QString def = platformDefault();
        g_name = !def.isEmpty() && names().contains(def) ? def : pdfName();
        pointAt(*g_printer, g_name);
        if (g_printer->outputFormat() == QPrinter::PdfFormat)
            g_printer->setPageSize(QPageSize(QPageSize::A4));
    }
    return *g_printer;
}

QString currentName()
{
    current();
    return g_name;
}

bool select(const QString& name)
{
    const QStringList list = names();
    const qsizetype i = list.indexOf(name, 0);
    if (i < 0)
        return false;
    QPrinter& p = current();
    g_name = list.at(i);
    // A printer that cannot be pointed at says so at its job (setUpJob).
    pointAt(p, g_name);
    p.setFullPage(true);
    return true;
}

void takeDialogChoice()
{
    QPrinter& p = current();
    const QString chosen = p.outputFormat() != QPrinter::PdfFormat ? p.printerName() : g_standIn ? g_name : pdfName();
    if (!select(chosen))
        select(g_name);
}

JobOutput setUpJob()
{
    QPrinter& p = current();
    JobOutput out;
    if (!pointAt(p, g_name)) {
        out.error = notTaken(g_name);
        return out;
    }
    if (g_name == pdfName()) {
        out.file = g_pdfFile.isEmpty() ? newPdfFile() : g_pdfFile;
        out.pdfPrinter = true;
    } else if (g_standIn) {
        if (g_standIn->jobFolder.isEmpty()) {
            out.error = notTaken(g_name);
            return out;
        }
        out.file = standInJobFile(g_standIn->jobFolder, g_name);
    }
    if (!out.file.isEmpty())
        p.setOutputFileName(out.file);
    out.ok = true;
    return out;
}

QString notStartedText(const QString& printer)
{
    return QStringLiteral("The printer \"%1\" could not start printing.").arg(printer);
}

QPageSize pageSizeForCode(int code)
{
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (id == QPageSize::Custom)
        return QPageSize();
    return QPageSize(id);
}

bool setPaperCode(int code)
{
    const QPageSize size = pageSizeForCode(code);
    if (!size.isValid())
        return false;
    return current().setPageSize(size);
}

int paperCode()
{
    return current().pageLayout().pageSize().windowsId();
}

QSizeF pageSizeTwips()
{
    return pageSizeTwips(current());
}

QSizeF pageSizeTwips(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    // From the size as the paper is defined (inches or millimetres), so that
    // 8 1/2 x 13 in. is exactly 12240 x 18720.
    const QPageSize page = layout.pageSize();
    const bool inches = page.definitionUnits() == QPageSize::Inch;
    const QSizeF def = inches ? page.definitionSize() : page.size(QPageSize::Millimeter);
    const double perUnit = inches ? 1440.0 : 1440.0 / 25.4;
    QSizeF twips(qRound(def.width() * perUnit), qRound(def.height() * perUnit));
    if (layout.orientation() == QPageLayout::Landscape)
        twips.transpose();
    return twips;
}

void setPdfOutputFile(const QString& path)
{
    g_pdfFile = path;
}

QString pdfOutputFile()
{
    return g_pdfFile;
}

QString lastPdfFile()
{
    return g_lastPdf;
}

void setLastPdfFile(const QString& path)
{
    g_lastPdf = path;
}

} // namespace Printers
