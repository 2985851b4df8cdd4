#pragma once
// The heading font window's rules: a stored heading font applied to a box's
// font, a box's font as it is stored, and the boxes stacked one under the
// other.
#include "report_output/settings/ReportSettings.h"

#include <QFont>
#include <QList>

namespace report_output {

// The box's font with the stored part laid over it: a stored font name and a
// size above 0 replace the box's own (a size of 0, as the report-period
// routines leave it, keeps the box's size so the text still shows); bold,
// italic and underline are always the stored ones.
QFont headingBoxFont(const QFont& boxFont, const HeadingFont& stored);

// What Ok stores for a box: its font name, its size in single precision and
// its style.
HeadingFont headingFontOf(const QFont& boxFont);

// Tops of boxes stacked from the first box's top, each under the one before.
QList<int> stackedTops(int firstTop, const QList<int>& heights);

} // namespace report_output
