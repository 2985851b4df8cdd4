#pragma once
// The arithmetic of the grid report print dialog, apart from its boxes.
#include "platform/grid/GridSnapshot.h"

#include <QStringList>

namespace report_output {

// Graphic pages hold about 59 rows, draft pages 72 lines.
constexpr int kGraphicRowsPerPage = 59;

// The last page the dialog proposes for a grid of that many rows (caption
// row included): (rows - 1) / 59, halves to even.
int proposedLastPage(int gridRows);

// Characters of a full draft line: each visible column's width / 100, halves
// to even, added up.
int draftLineChars(const GridSnapshot& grid);

// The draft pitches (characters per inch) offered for a page width of 80 or
// 132 columns: those at which the line fits across 8 or 13.5 inches.
QStringList pitchesThatFit(int pageWidth, int lineChars);

// The copies typed: the number, halves to even; none below 1.
int copiesOf(const QString& text);

} // namespace report_output
