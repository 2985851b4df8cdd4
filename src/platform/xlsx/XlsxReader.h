#pragma once
// Reads the cells of one sheet of a workbook (.xlsx), whoever wrote it:
// shared or inline texts, numbers, truth values and dates as plain values,
// rows and columns counting from 0. Only that sheet's part and the texts it
// uses are read, as they are unpacked, and the reading stops at the limits
// below with the reason: a small file that unpacks into millions of cells is
// refused at once. Styles and formulas are not read (a formula's last result
// is). A date held as a number stays a number; SheetValues::dateOf turns it
// into a date.
#include <QDateTime>
#include <QString>
#include <map>
#include <utility>

namespace xlsx {

struct CellValue {
    enum Kind { Empty, Text, Number, DateTime } kind = Empty;
    QString text{}; // Text; for a number its shortest decimal form
    double number = 0;
    QDateTime dateTime{};

    bool isEmpty() const { return kind == Empty || (kind == Text && text.isEmpty()); }
};

struct SheetValues {
    std::map<std::pair<int, int>, CellValue> cells; // (row, column)
    int rows = 0;                                  // one past the last row holding a cell
    QString name;                                  // the sheet's name
    bool date1904 = false;                         // the workbook counts days from 1904

    const CellValue& at(int row, int col) const;
    // A spreadsheet's day number (days and fractions since its epoch) as a
    // date and time; invalid below 1.
    QDateTime dateOf(double days) const;
};

struct ReadLimits {
    int sheet = 0;                   // the sheet read, in the workbook's order
    int columns = 16384;             // cells right of these are passed over
    qint64 cells = 200000;           // cells of the sheet at most, passed over or kept
    qint64 partBytes = 32LL << 20;   // unpacked size of the sheet's part, and of the shared texts, at most
    qint64 sharedTexts = 1000000;    // entries of the workbook's list of shared texts at most
};

// False with "The workbook could not be read: " and the reason when the file
// is no workbook, is damaged or goes beyond a limit; nothing is kept then.
bool ReadSheet(const QString& path, const ReadLimits& limits, SheetValues* out, QString* error);
bool ReadFirstSheet(const QString& path, SheetValues* out, QString* error);

} // namespace xlsx
