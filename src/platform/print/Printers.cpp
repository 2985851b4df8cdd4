#include "Printers.h"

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
};

std::optional<PlatformPrinters> g_standIn;

const PlatformPrinters& platformPrinters()
{
    if (g_standIn)
        return *g_standIn;
    static const PlatformPrinters p{QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
    return p;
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

void setStandIn(const QStringList& names, const QString& defaultName)
{
    if (names.isEmpty())
        g_standIn.reset();
    else
        g_standIn = PlatformPrinters{names, defaultName};
}

QPrinter& current()
{
    if (!g_printer) {
        g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        g_printer->setFullPage(true);
        const QString def = platformDefault();
        if (!def.isEmpty() && def != pdfName()) {
            g_printer->setPrinterName(def);
            g_name = def;
        } else {
            g_printer->setOutputFormat(QPrinter::PdfFormat);
            g_printer->setPageSize(QPageSize(QPageSize::A4));
            g_name = pdfName();
        }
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
    const QString found = i >= 0 ? list.at(i) : QString();
    if (found.isEmpty())
        return false;
    QPrinter& p = current();
    if (found == pdfName()) {
        p.setOutputFormat(QPrinter::PdfFormat);
    } else {
        p.setOutputFormat(QPrinter::NativeFormat);
        p.setPrinterName(found);
    }
    p.setFullPage(true);
    g_name = found;
    return true;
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
