#pragma once
// The spreadsheet copy of a record list: three centred heading rows (company,
// address, list caption), the shown columns' headings in row 7 with thin
// lines around and between the columns, and the rows from row 8 on. A cell
// that reads as a date with a year after 1900 at its end becomes a date
// "dd-mmm-yyyy"; a plain decimal number becomes a number; any other text
// stays text. The grid is read through its snapshot and laid out by the
// grid writer of GridWorkbook.h; its key column 0 is left out. The record
// list reaches it through contracts::writeRecordList.
#include "GridWorkbook.h"
#include "core/contracts/RecordListSheet.h"

#include <QString>

namespace lists {

// Writes path (an existing file is replaced once the new one is whole;
// asking first is the caller's part), telling the progress as
// saveGridBook does. False with the reason when the file could not be made
// or the progress gave it up (the file at path is then as it was); `notes`
// as the workbook writer gives them.
bool writeRecordListSheet(const contracts::RecordListSheet& list, const QString& path, QString* error = nullptr,
                          QString* notes = nullptr, const contracts::SheetProgress& progress = {});

} // namespace lists
