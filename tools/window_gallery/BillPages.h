#pragma once
// The bill and voucher pages of the invoicing windows with filled samples:
// the carting bill (two pages, totals carried), the memo, the quotation, the
// voucher and the note.
#include "Pages.h"

namespace gallery {

std::vector<PageFamily> billPageFamilies();

} // namespace gallery
