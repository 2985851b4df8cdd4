/*
 * Builds the JSON text and the findings text from the ticked bills in memory, then saves both.
 * MakeSaleJson maps a bill, lets checkBill gather its lines and decide whether it fits, and passes
 * the fitting documents on in ticked order. A ticked bill ends up in either written or leftOut.
 * Nothing reaches the disk until SaveRunFiles, and OutcomeMessage words the result from
 * hasFindings.
 */
#include "EInvoiceRun.h"

#include "EInvoiceJson.h"
#include "EInvoiceTexts.h"
#include "platform/PrivateFiles.h"
#include "platform/xlsx/SheetCanvas.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace einvoice {

namespace {

// One line per finding, whatever the texts it quotes hold.
QString oneLine(QString text)
{
    // A "\r\n" inside a quoted text becomes two spaces, which keeps the finding on one line of the
    // error file.
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

bool namesAny(const QSet<QString>& named, const Finding& f)
{
    for (const QString& field : f.fields)
        if (named.contains(field))
            return true;
    return false;
}

// The bill's findings; true when its object may go into the file. Texts the
// e-invoice system refuses are written without the characters it refuses.
bool checkBill(MappedBill& m, const QString& who, QStringList& lines)
{
    // Fields the mapping has already reported, so that the checks below do not report them again.
    QSet<QString> named;
    for (const Finding& f : m.findings) {
        lines << oneLine(f.text);
        for (const QString& field : f.fields)
            named.insert(field);
    }
    if (!m.refusal.isEmpty()) {
        lines << oneLine(who + m.refusal + " The file leaves it out.");
        return false;
    }
    if (m.doc.items.empty()) {
        lines << oneLine(who + "it has no lines, so the file leaves it out.");
        return false;
    }
    // Runs before CheckDocument, so the check judges the texts as they will be written.
    for (const Finding& f : StripRefusedCharacters(m.doc))
        lines << oneLine(who + f.text);
    // A number the system refuses is named once, by the line that leaves the
    // bill out.
    named.insert(QStringLiteral("DocDtls.No"));
    bool refused = false;
    // A finding on a field already named is skipped whole, including its leftOut. A bad document
    // number is still caught by IsDocumentNumber below.
    for (const Finding& f : CheckDocument(m.doc)) {
        if (namesAny(named, f))
            continue; // the seller's or buyer's finding above already names it
        lines << oneLine(who + f.text);
        refused = refused || f.leftOut;
    }
    if (refused)
        lines << oneLine(who + "its values disagree, so the e-invoice system would refuse it; the file leaves it "
                               "out.");
    // Tested even when the bill is already refused, so its number is reported in the same run.
    if (!IsDocumentNumber(m.doc.doc.no)) {
        lines << oneLine(who + "the e-invoice system refuses the document number " + m.doc.doc.no +
                         " (1 to 16 letters, digits, / and -, not beginning with 0, / or -), so the file leaves it "
                         "out. An invoice prefix in the company master gives the next bills numbers it takes.");
        return false;
    }
    return !refused;
}

} // namespace

QString JsonFileName(const QStringList& tickedNumbers, const QDate& fromDate)
{
    // The date names the file for any count other than one, so first() below has an element.
    if (tickedNumbers.size() != 1)
        return "BulkInvoice " + fromDate.toString(QStringLiteral("dd-MM-yyyy")) + ".JSON";
    return xlsx::safeFileName(tickedNumbers.first()) + ".JSON";
}

RunResult MakeSaleJson(const RunInput& input)
{
    RunResult r;
    // The file name stays empty, which is what empty() tests.
    if (input.ticked.empty())
        return r;
    QStringList numbers;
    for (const TickedBill& t : input.ticked)
        numbers << t.invoiceNo;
    r.fileName = JsonFileName(numbers, input.fromDate);

    QStringList lines;
    std::vector<Document> docs;
    QSet<QString> documentNumbers; // the e-invoice system does not tell case apart
    for (const TickedBill& t : input.ticked) {
        const QString who = "Bill " + t.invoiceNo + ": ";
        if (!t.bill) {
            lines << oneLine(who + "it is no longer among the bills, so the file leaves it out.");
            r.leftOut << t.invoiceNo;
            continue;
        }
        MappedBill m = MapBill(input.seller, *t.bill);
        bool fits = checkBill(m, who, lines);
        // Compared in upper case: "ab/1" and "AB/1" collide. The bill ticked first stays, the
        // later one is left out.
        if (fits && documentNumbers.contains(m.doc.doc.no.toUpper())) {
            lines << oneLine(who + "another bill of this file has the document number " + m.doc.doc.no +
                             ", so the file leaves this one out.");
            fits = false;
        }
        if (!fits) {
            r.leftOut << t.invoiceNo;
            continue;
        }
        // Entered only for a bill that goes in, so one left out does not block a later bill with
        // the same number.
        documentNumbers.insert(m.doc.doc.no.toUpper());
        docs.push_back(m.doc);
        r.written << m.doc.doc.no;
    }
    r.json = InvoiceFileJson(docs);
    r.hasFindings = !lines.isEmpty();
    // The heading is written even without findings, so hasFindings is taken from the lines and not
    // from this text.
    QString errors = QStringLiteral("Errors\r\n");
    for (const QString& line : lines)
        errors += line + QStringLiteral("\r\n");
    r.errorText = errors.toUtf8();
    return r;
}

QString OutcomeMessage(const RunResult& run, const QString& jsonPath, const QString& errorPath)
{
    const QString path = QDir::toNativeSeparators(jsonPath);
    if (!run.hasFindings)
        return "Saved successfully in Path  " + path;
    return "Errors in File " + QDir::toNativeSeparators(errorPath) + "\nThe JSON file is " + path;
}

bool SaveRunFiles(const RunResult& run, const QString& jsonPath, const QString& errorPath, QString* message)
{
    // Both folders are tested before either file is opened.
    for (const QString& path : {jsonPath, errorPath}) {
        const QDir dir = QFileInfo(path).absoluteDir();
        if (!dir.exists()) {
            if (message)
                *message = "The folder " + QDir::toNativeSeparators(dir.path()) + " does not exist.";
            return false;
        }
    }
    // Both texts are written in full before the first commit, so a failed open or a short write
    // returns with neither file committed.
    PrivateSaveFile json(jsonPath);
    PrivateSaveFile errors(errorPath);
    const auto fail = [&](const PrivateSaveFile& f) {
        if (message)
            *message = "The file " + QDir::toNativeSeparators(f.fileName()) + " could not be written: " +
                       f.errorString();
        return false;
    };
    // A write that takes fewer bytes than given counts as a failure too.
    if (!json.open(QIODevice::WriteOnly) || json.write(run.json) != run.json.size())
        return fail(json);
    if (!errors.open(QIODevice::WriteOnly) || errors.write(run.errorText) != run.errorText.size())
        return fail(errors);
    if (!json.commit())
        return fail(json);
    if (!errors.commit())
        return fail(errors);
    return true;
}

} // namespace einvoice
