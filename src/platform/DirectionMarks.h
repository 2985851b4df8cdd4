#pragma once
// The controls that change the direction of the characters around them:
// embeddings, overrides, isolates and direction marks. A name pasted or
// typed with one (an override before "fdp.exe" shows "exe.pdf") is shown,
// printed and used as a file name without them, so what a person reads is
// the order it was typed in.
//
// Document numbers and codes go further: they keep no character that shows
// nothing at all (the direction controls, zero-width spaces and joiners, the
// byte-order mark, a soft hyphen, fillers, control characters), so that a
// number typed or pasted with one is the number a person reads.
#include <QString>

bool IsDirectionControl(QChar c);
// The text without its direction controls (the text itself when it has none).
QString WithoutDirectionControls(const QString& text);

// A character that shows nothing (a direction control among them); a code
// point above the basic plane, as the invisible tag characters.
bool IsInvisibleMark(char32_t c);
// The text without its invisible marks (the text itself when it has none).
QString WithoutInvisibleMarks(const QString& text);
