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

// How far the copy has come: the step, its parts done and its count of
// parts; false gives the copy up (the file at the path is then as it was).
using SheetProgress = std::function<bool(const QString& step, qint64 done, qint64 total)>;

// Writes the copy to path (an existing file is replaced once the copy is
// whole: asking first is the caller's part), telling `progress` as it goes.
// False with the reason when the file could not be made or the progress
// gave it up; `notes` as the workbook writer gives them.
using RecordListWriter = std::function<bool(const RecordListSheet& list, const QString& path, QString* error,
                                            QString* notes, const SheetProgress& progress)>;

void setRecordListWriter(RecordListWriter writer);

// The copy through the writer handed over; false with the reason when none
// has been.
bool writeRecordList(const RecordListSheet& list, const QString& path, QString* error = nullptr,
                     QString* notes = nullptr, const SheetProgress& progress = {});

} // namespace contracts
