#pragma once
// The controls that change the direction of the characters around them:
// embeddings, overrides, isolates and direction marks. A name pasted or
// typed with one (an override before "fdp.exe" shows "exe.pdf") is shown,
// printed and used as a file name without them, so what a person reads is
// the order it was typed in.
#include <QString>

bool IsDirectionControl(QChar c);
// The text without its direction controls (the text itself when it has none).
QString WithoutDirectionControls(const QString& text);
