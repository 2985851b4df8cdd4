#pragma once
// The J-Form workbook of a register window: the form's title and headings in
// rows 1 to 5 (laid out from the window's own texts), the register's rows
// from row 6, ruled as the form is, written to the data folder under the
// quarry's (inward) or the company's (outward) name and the month.
#include "platform/grid/GridSnapshot.h"

#include <QDate>
#include <QString>

namespace reports {
class ReportWindow;
}
namespace xlsx {
class SheetCanvas;
}

namespace statutory {

enum class JFormBook;

struct JFormSheet {
    bool outward = false;
    QString name;     // the quarry, or the company
    QString subtitle; // the window's second heading line
    QDate from, to;   // the period: within one month, the month of the form
};

// The file name: name + "-JFORM-" + the month "MMM-yy" + ".xlsx", the name
// made safe; a period longer than a month gives both ends' months
// ("Apr-26 to Mar-27").
QString jFormFileName(const JFormSheet& s);

void layJForm(const JFormSheet& s, const GridSnapshot& grid, xlsx::SheetCanvas& sheet);

// Export of a register window: its period and grid into the workbook,
// replacing an earlier one only after asking; says where it was written or
// why it was not.
void exportJForm(JFormBook book, reports::ReportWindow& window);

} // namespace statutory
