#pragma once
// One run of "Make Json": the ticked bills become the e-invoice JSON file and
// the findings file Error.txt. Widget-free: the window loads the ticked bills,
// asks before replacing a file, saves both texts and shows the outcome.
#include "EInvoiceMapper.h"

#include <QByteArray>
#include <QStringList>

namespace einvoice {

struct TickedBill {
    QString invoiceNo;              // the bill list's number
    std::optional<BillSource> bill; // nullopt: the bill is no longer in Sale
};

struct RunInput {
    SellerSource seller;
    QDate fromDate; // names the file of two or more bills
    std::vector<TickedBill> ticked; // in the list's order
};

struct RunResult {
    QString fileName;     // "" when nothing was ticked: nothing to write
    QByteArray json;      // the JSON file
    QByteArray errorText; // Error.txt: "Errors", then one line per finding
    bool hasFindings = false;
    QStringList written;  // the document numbers in the file, in order
    QStringList leftOut;  // ticked bills the file does not hold

    bool empty() const { return fileName.isEmpty(); }
};

RunResult MakeSaleJson(const RunInput& input);

// The file of one bill is named after its number, every character a file name
// cannot hold ("/", "\", ":" ...) becoming "-" (00012/23-24 gives
// 00012-23-24.JSON); two or more bills make "BulkInvoice dd-MM-yyyy.JSON".
QString JsonFileName(const QStringList& tickedNumbers, const QDate& fromDate);

// After findings "Errors in File <findings file>" and, on a line of its own,
// where the JSON file is; else "Saved successfully in Path  <JSON file>".
QString OutcomeMessage(const RunResult& run, const QString& jsonPath, const QString& errorPath);

// Writes both files whole or not at all. false with the reason when the folder
// is missing or a file cannot be written.
bool SaveRunFiles(const RunResult& run, const QString& jsonPath, const QString& errorPath, QString* message);

} // namespace einvoice
