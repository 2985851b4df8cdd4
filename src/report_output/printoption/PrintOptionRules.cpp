/*
 * Stateless arithmetic behind the grid report print dialog; the count from draftLineChars is what
 * pitchesThatFit takes as its line length.
 */
#include "PrintOptionRules.h"

#include "core/routines/Numbers.h"
#include "report_output/draft/DraftReport.h"

#include <algorithm>

namespace report_output {

// 90 rows give 89 / 59, about 1.51, so page 2 is proposed.
int proposedLastPage(int gridRows)
{
    return int(CInt(double(gridRows - 1) / kGraphicRowsPerPage));
}

int draftLineChars(const GridSnapshot& grid)
{
    int n = 0;
    for (const GridSnapshot::Column& c : DraftReport::printColumns(grid).columns)
        if (!c.hidden)
            n += DraftReport::charWidth(c);
    return n;
}

QStringList pitchesThatFit(int pageWidth, int lineChars)
{
    const double inches = draftPaperInches(pageWidth);
    QStringList out;
    // The line must be strictly shorter than the room: on 8 inches, 96 characters rule out pitch
    // 12 (8 * 12 = 96) and leave 15 and 17.
    for (int pitch : {10, 12, 15, 17})
        if (inches * pitch > lineChars)
            out << QString::number(pitch);
    return out;
}

int copiesOf(const QString& text)
{
    return int(std::max<qint64>(CInt(Val(text)), 0));
}

} // namespace report_output
