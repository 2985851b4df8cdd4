#pragma once
// The J-Form registers: one row per pass of a period in the layout of part 2
// of the J-Form, the inward royalty passes of a quarry or the outward delivery
// challans of a plant, with a total row; and the windows over them, whose
// Export writes the J-Form workbook.
#include "reports/framework/ReportDescription.h"

namespace statutory {

enum class JFormBook { Inward, Outward };

bool buildJForm(JFormBook book, const reports::ReportRun& run, reports::ReportTable& out, QString* error);

// "Khaniz Avak Patrak-Production" (rptOutwardProduction) or "Form J Javak
// Patrak" (rptOutwardChallan).
reports::ReportDescription jFormDef(JFormBook book);

// The title of part 2 of the return: a grave accent, then "Form J' PART - 2".
QString jFormTitle();

// A period within one calendar month is named by its month; a longer one
// (a quarter, a whole year) by its first and last day, so that the form does
// not pass off a year's passes as those of its last month.
bool withinOneMonth(const QDate& from, const QDate& to);

} // namespace statutory
