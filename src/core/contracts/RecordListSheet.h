#pragma once
// The spreadsheet copy of a record list. The record list (masters) asks for
// it here; the report output's workbook writer makes it. The program hands
// the writer over once at start-up, as it registers the windows.
#include "platform/grid/GridSnapshot.h"

#include <QString>
#include <functional>

namespace contracts {

// What the copy shows: three heading lines and the list's grid as it shows.
struct RecordListSheet {
    QString company;
    QString address;
    QString caption;
    GridSnapshot grid;
};

// Writes the copy to path (an existing file is replaced: asking first is
// the caller's part). False with the reason when the file could not be
// made; `notes` as the workbook writer gives them.
using RecordListWriter =
    std::function<bool(const RecordListSheet& list, const QString& path, QString* error, QString* notes)>;

void setRecordListWriter(RecordListWriter writer);

// The copy through the writer handed over; false with the reason when none
// has been.
bool writeRecordList(const RecordListSheet& list, const QString& path, QString* error = nullptr,
                     QString* notes = nullptr);

} // namespace contracts
