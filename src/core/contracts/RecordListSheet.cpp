/*
 * Holds the one writer handed over at run time and passes each record list to it, or fails with a
 * reason while none is set.
 */
#include "RecordListSheet.h"

namespace contracts {

namespace {
RecordListWriter& writer()
{
    // Made on first use, so setting the writer does not depend on initialisation order.
    static RecordListWriter w;
    return w;
}
} // namespace

void setRecordListWriter(RecordListWriter w) { writer() = std::move(w); }

bool writeRecordList(const RecordListSheet& list, const QString& path, QString* error, QString* notes,
                     const SheetProgress& progress)
{
    if (!writer()) {
        if (error)
            *error = QStringLiteral("The spreadsheet writer is not available.");
        return false;
    }
    return writer()(list, path, error, notes, progress);
}

} // namespace contracts
