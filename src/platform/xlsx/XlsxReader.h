#pragma once
// Reads the cells of a workbook's first sheet (.xlsx, through liborcus):
// texts, numbers, truth values and dates as plain values, rows and columns
// counting from 0. Styles and formulas are not read.
#include <QDateTime>
#include <QString>
#include <map>
#include <utility>

namespace xlsx {

struct CellValue {
    enum Kind { Empty, Text, Number, DateTime } kind = Empty;
    QString text;   // Text; for a number its shortest decimal form
    double number = 0;
    QDateTime dateTime;

    bool isEmpty() const { return kind == Empty || (kind == Text && text.isEmpty()); }
};

struct SheetValues {
    std::map<std::pair<int, int>, CellValue> cells; // (row, column)
    int rows = 0;                                  // one past the last row holding a cell

    const CellValue& at(int row, int col) const;
};

// False with a message when the file cannot be read as a workbook.
bool ReadFirstSheet(const QString& path, SheetValues* out, QString* error);

} // namespace xlsx
