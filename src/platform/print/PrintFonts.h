#pragma once
// The fonts pages are drawn in. The layouts name the usual office fonts
// (Arial, Times New Roman, Courier New); where those are not installed their
// metric-compatible substitutes are used (Liberation Sans, Serif and Mono),
// so that text widths and line heights, hence positions and page breaks, are
// the same on every machine.
#include <QStringList>

namespace PrintFonts {

// Makes the office font names resolve to their substitutes (once; every
// drawing target does it before it measures or draws).
void useMetricCompatibleFonts();

// The font names a print dialog lists: every installed family and the office
// names whose substitutes are installed, sorted without regard to case.
QStringList families();

} // namespace PrintFonts
