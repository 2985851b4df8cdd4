#pragma once
// What a window gets from its opener before it shows, in a sample form: the
// rights a menu gives, and for the windows that show a caller's data (record
// lists, lookups, grid print, format and export, the preview) a sample of that
// data. A window no sample speaks of is shown as the registry creates it.
//
// Samples go by what a window declares, not by its name: a request it takes
// (the grid output request, the heading font, company and book requests), a
// property the main window sets (the rights) or a family interface (record
// list, lookup, preview). A new window of a known family needs nothing here.
class QWidget;

namespace gallery {

void giveSampleRequest(QWidget* w);

} // namespace gallery
