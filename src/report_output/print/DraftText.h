#pragma once
// Fixed-width fields of a draft (character-mode) text line.
#include <QString>

// One field of a draft line: the text laid out in width characters by the
// grid's alignment code (0-2 left, 3-5 centre, 6-8 right, 9 general), with
// the spaces in front that bring the line so far to the start column. A text
// as long as the field or longer is cut to its first width characters. With a
// format the text is formatted first, and the caller's text receives it.
QString PadGridText(int alignment, QString& text, int startColumn, int width, const QString& lineSoFar,
                    const QString& format);
// The same with the codes 0 left, 1 right, 2 centre; its left field is
// trimmed at both ends.
QString PadText(int alignment, QString& text, int startColumn, int width, const QString& lineSoFar,
                const QString& format);
