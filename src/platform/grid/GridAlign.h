#pragma once
// The grid's alignment codes, as stored designs and print routines use them:
// 0 left-top, 1 left-centre, 2 left-bottom, 3 to 5 centred (top, centre,
// bottom), 6 to 8 right, 9 general (numbers to the right, texts to the left).
#include <QString>
#include <QtGlobal>

namespace GridAlign {

constexpr int LeftCentre = 1;
constexpr int CentreCentre = 4;
constexpr int RightCentre = 7;
constexpr int General = 9;

inline bool isCentred(int code) { return code >= 3 && code <= 5; }
inline bool isRight(int code) { return code >= 6 && code <= 8; }

// The code of a column's Qt alignment; no horizontal part is the general one.
// A horizontal part alone counts as vertically centred.
int codeOf(Qt::Alignment a);

// Whether the general alignment puts a text to the right: a number.
bool looksNumeric(const QString& text);

// The horizontal alignment a cell of this code shows its text with (left,
// centred or right); the general code decides by the text.
Qt::Alignment horizontal(int code, const QString& text);

} // namespace GridAlign
