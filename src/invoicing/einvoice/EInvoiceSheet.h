#pragma once
// The ticked bills written for the offline e-invoice spreadsheet: one row per
// bill ("&Export"), or one row per item of each bill (item wise), on the
// third of three sheets from its fifth row, in the columns 1 to 85 the
// offline sheet reads. The bills are read as the JSON file reads them, their
// item groups being the lines. The workbook is written as .xlsx from
// scratch; it replaces an existing file whole or not at all. Widget-free: the
// window names the file, asks before replacing one and shows the outcome.
#include "EInvoiceMapper.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Connection;

namespace einvoice {

// One cell of a sheet row: its column (from 1) and its text, or a number.
struct SheetCell {
    int col = 0;
    QString text;
    std::optional<double> number;
};
using SheetRow = std::vector<SheetCell>;

// The row of a bill: party, first line, average rate and totals.
SheetRow BillWiseRow(const BillSource& bill);
// A row per line, the line's share of the bill's TCS, round-off and amount.
std::vector<SheetRow> ItemWiseRows(const BillSource& bill);

enum class SheetKind { BillWise, ItemWise };

// The file each export writes: "EInvoice.xlsx", "EInvoice Item wise.xlsx".
QString SheetFileName(SheetKind kind);

// The sheet written (the third) and its first row, both counted from 1.
constexpr int kSheetWritten = 3;
constexpr int kFirstSheetRow = 5;

// Writes the workbook of three sheets with the rows on the third one.
bool WriteSheetWorkbook(const QString& path, const std::vector<SheetRow>& rows, QString* error,
                        QString* notes = nullptr);

struct SheetOutcome {
    bool stopped = false; // the progress stopped the export: nothing was written
    int rows = 0;         // sheet rows written
    QStringList leftOut;  // ticked bills no longer among the bills
    QString error;        // a bill could not be read or the file not written: nothing was written
    QString notes;        // what the file holds other than the bills gave (texts cut to a cell's size)
};

// Told before each bill is read: its place and the count of bills; false
// stops the export before anything is written.
using BillsProgress = std::function<bool(int at, int count)>;

// Reads each ticked bill by its number in the year and writes the workbook.
SheetOutcome ExportSheet(Connection& cn, const QString& yearCode, const QStringList& invoiceNos, SheetKind kind,
                         const QString& path, const BillsProgress& progress = {});

// "Done Successfully.", then the ticked bills left out.
QString SheetMessage(const SheetOutcome& o);

} // namespace einvoice
