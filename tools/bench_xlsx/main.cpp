// Measures the workbook reader on workbooks that unpack into far more than
// they weigh, and on a large honest result workbook: the time to read (or
// refuse) each and the memory the reading took at its peak above what the
// process held before (Linux: the peak is reset before each reading).
//
//   bench_xlsx [ROWS]     (default 10000 rows of the honest workbook)
//
// The workbooks: 16 million cells on the second sheet (the first sheet is
// read), 16 million cells on the first sheet, a list of 60 million shared
// texts, and ROWS result rows with a 900-character signed QR text each.
#include "platform/archive/ZipArchive.h"
#include "platform/xlsx/XlsxReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// The default namespace of the workbook, the sheets and the shared list; kRel serves both as the
// r: prefix of the workbook part and as the stem of the relationship types.
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QByteArray relations(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
           "relationships\">" + body + "</Relationships>";
}

// A workbook of two sheets and a shared list, each part written in pieces.
using PartWriter = std::function<bool(zip::ZipWriter&)>;

// Each step runs only if the one before it succeeded, so a failed write ends the chain before
// commit. The ids s1 and s2 in the workbook part must match those in its relationships, which lead
// to the two sheet files; "Result" is listed first and is therefore the first sheet.
bool writeBook(const QString& path, const PartWriter& first, const PartWriter& second, const PartWriter& shared)
{
    zip::ZipWriter w(path);
    // The body writes into the entry just begun; when it returns false the entry is not ended and
    // writeBook gives up.
    const auto part = [&w](const QString& name, const PartWriter& body) {
        return w.beginEntry(name) && body(w) && w.endEntry();
    };
    return w.open() &&
           w.addData(QStringLiteral("_rels/.rels"),
                     relations("<Relationship Id=\"a\" Type=\"" + kRel +
                               "/officeDocument\" Target=\"xl/workbook.xml\"/>")) &&
           w.addData(QStringLiteral("xl/workbook.xml"),
                     "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                         "\"><sheets><sheet name=\"Result\" sheetId=\"1\" r:id=\"s1\"/><sheet name=\"Big\" "
                         "sheetId=\"2\" r:id=\"s2\"/></sheets></workbook>") &&
           w.addData(QStringLiteral("xl/_rels/workbook.xml.rels"),
                     relations("<Relationship Id=\"s1\" Type=\"" + kRel +
                               "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"s2\" Type=\"" + kRel +
                               "/worksheet\" Target=\"worksheets/sheet2.xml\"/><Relationship Id=\"t\" Type=\"" + kRel +
                               "/sharedStrings\" Target=\"sharedStrings.xml\"/>")) &&
           part(QStringLiteral("xl/worksheets/sheet1.xml"), first) &&
           part(QStringLiteral("xl/worksheets/sheet2.xml"), second) &&
           part(QStringLiteral("xl/sharedStrings.xml"), shared) && w.commit();
}

// Filler rows hold 10000 cells each, so the count is rounded down to a multiple of that: 16000000
// gives 1600 rows, and 0 leaves just the heading row.
PartWriter sheetOf(qint64 cells)
{
    return [cells](zip::ZipWriter& w) {
        // The heading cell is a shared text with index 0, which is the "IRN" that sharedOf writes
        // first; the two must stay in step.
        if (!w.write("<worksheet xmlns=\"" + kMain + "\"><sheetData><row><c t=\"s\"><v>0</v></c></row>"))
            return false;
        // One row is built and written again and again, so the writer holds about 150 kB while the
        // part grows to some 240 MB unpacked, and the repetition is what lets it pack so small.
        QByteArray row = "<row>";
        for (int i = 0; i < 10000; ++i)
            row += "<c><v>0</v></c>";
        row += "</row>";
        for (qint64 n = 0; n < cells / 10000; ++n)
            if (!w.write(row))
                return false;
        return w.write("</sheetData></worksheet>");
    };
}

// The texts go out in chunks of 100000, rounded down: 60000000 makes 600 chunks of 1.7 MB, about 1
// GB unpacked. "IRN" comes before them so that index 0 exists even when the count is 0.
PartWriter sharedOf(qint64 texts)
{
    return [texts](zip::ZipWriter& w) {
        QByteArray chunk;
        for (int i = 0; i < 100000; ++i)
            chunk += "<si><t>x</t></si>";
        if (!w.write("<sst xmlns=\"" + kMain + "\"><si><t>IRN</t></si>"))
            return false;
        for (qint64 n = 0; n < texts / 100000; ++n)
            if (!w.write(chunk))
                return false;
        return w.write("</sst>");
    };
}

PartWriter resultRows(int rows)
{
    return [rows](zip::ZipWriter& w) {
        // Grown in steps of 8 characters: 21 to begin with and 110 steps make 901, and the tail
        // brings it to 906. The same text is used in every row.
        QByteArray qr = "eyJhbGciOiJSUzI1NiJ9.";
        while (qr.size() < 900)
            qr += "AbCd-_09";
        qr += ".c2ln";
        if (!w.write("<worksheet xmlns=\"" + kMain + "\"><sheetData>"))
            return false;
        for (int r = 0; r < rows; ++r) {
            // Row numbers begin at 2 while the serials begin at 1: r = 0 gives cell A2 with 1 and
            // B2 with SB00001. The padding never cuts, so serial 100000 becomes SB100000.
            const QByteArray n = QByteArray::number(r + 2);
            const QByteArray row =
                "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + QByteArray::number(r + 1) + "</v></c><c r=\"B" + n +
                "\" t=\"inlineStr\"><is><t>SB" + QByteArray::number(r + 1).rightJustified(5, '0') +
                "</t></is></c><c r=\"C" + n + "\"><v>45443</v></c><c r=\"D" + n + "\"><v>" +
                QByteArray::number(112410099887766LL + r) + "</v></c><c r=\"E" + n + "\" t=\"inlineStr\"><is><t>" +
                QByteArray(64, 'a') + "</t></is></c><c r=\"F" + n + "\" t=\"inlineStr\"><is><t>" + qr +
                "</t></is></c></row>";
            if (!w.write(row))
                return false;
        }
        return w.write("</sheetData></worksheet>");
    };
}

// A line of /proc/self/status in kB ("VmHWM": the peak since the last
// reset, "VmRSS": now); 0 where not known.
long statusKb(const QByteArray& key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The colon keeps a key from matching a longer one that begins with it. A line such as "VmHWM:
    // 5120 kB" is cut after the colon, trimmed and split at the blank, which gives 5120.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLong();
    return 0;
}

void resetPeak()
{
    // Writing 5 here makes Linux set the peak back to the present resident size. Where the file
    // cannot be opened nothing happens, and a later reading may then show the peak of an earlier
    // workbook.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void measure(const char* what, const QString& path)
{
    // The peak is reset before the resident size is taken, so that VmHWM minus this value covers
    // this reading and not the ones measured earlier in the same process.
    resetPeak();
    const long before = statusKb("VmRSS");
    QElapsedTimer t;
    t.start();
    xlsx::SheetValues s;
    QString why;
    xlsx::ReadLimits limits;
    // The result rows use six columns and fit; the filler rows, with 10000 cells, go far beyond
    // the limit.
    limits.columns = 16;
    const bool read = xlsx::ReadSheet(path, limits, &s, &why);
    const qint64 ms = t.elapsed();
    // A refusal is a result like any other: its reason is printed in place of the row count, and
    // the program still ends with 0.
    std::printf("%-34s %8.2f MB file %7lld ms %8ld kB  %s\n", what, double(QFileInfo(path).size()) / 1048576.0,
                static_cast<long long>(ms), statusKb("VmHWM") - before,
                read ? qPrintable(QStringLiteral("read, %1 rows").arg(s.rows)) : qPrintable(why));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so the last workbook has at least
    // one row.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    const QString otherSheet = dir.filePath(QStringLiteral("other-sheet.xlsx"));
    const QString firstSheet = dir.filePath(QStringLiteral("first-sheet.xlsx"));
    const QString shared = dir.filePath(QStringLiteral("shared.xlsx"));
    const QString honest = dir.filePath(QStringLiteral("honest.xlsx"));
    // All four workbooks are written before the first is measured, so a failed write ends the run
    // without a partial table. Each of the first three is large in a single part and has the
    // others nearly empty, so that its figures belong to that part.
    if (!writeBook(otherSheet, sheetOf(0), sheetOf(16000000), sharedOf(0)) ||
        !writeBook(firstSheet, sheetOf(16000000), sheetOf(0), sharedOf(0)) ||
        !writeBook(shared, sheetOf(0), sheetOf(0), sharedOf(60000000)) ||
        !writeBook(honest, resultRows(rows), sheetOf(0), sharedOf(0))) {
        std::fprintf(stderr, "the workbooks could not be written\n");
        return 1;
    }
    std::printf("%-34s %16s %10s %11s\n", "workbook", "size", "time", "peak memory");
    measure("16 million cells, other sheet", otherSheet);
    measure("16 million cells, first sheet", firstSheet);
    measure("60 million shared texts", shared);
    measure(qPrintable(QStringLiteral("%1 result rows").arg(rows)), honest);
    return 0;
}
