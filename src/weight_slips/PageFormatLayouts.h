#pragma once
// The page-format challans of the older passes (and of the weighings the
// challan windows save), in the two formats the challan windows print: the
// laser format (Format2) and the thermal format (Format3). The two formats
// differ in a few points only, so each layout takes the format as a flag.
#include "SlipParts.h"

namespace slips {

enum class PageFormat { Format2, Format3 };

// Three weighbridge receipts on a page (when the weighbridge slip is asked
// for), then up to four delivery challans two by two on a sheet.
bool receiptsWithChallans(PageJob& job, const SlipRecord& r, const SlipOptions& o, PageFormat f);
// One delivery challan per page and copy.
bool quarterPageChallan(PageJob& job, const SlipRecord& r, const SlipOptions& o, PageFormat f);
// The loader dialog's older layout: the loader's weighing as a thermal
// quarter-page slip titled "LOADER SLIP" (the challan's title without the
// company heading), one page per copy. No window offers it.
bool quarterPageLoaderSlip(PageJob& job, const SlipRecord& r, const SlipOptions& o);
// The layout the page-format dialog runs: the half-page sheet or the
// quarter-page challan, as its option says.
SlipLayout pageFormatLayout(PageFormat f);

// The challans of the sheet for the copy box's value: at most four.
int sheetCopies(double asked);

} // namespace slips
