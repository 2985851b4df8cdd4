#pragma once
// The program's end, once it has begun (work::endProgram: Exit answered Yes,
// a window that ends the program): from then on no work begins, whoever asks
// for one (a window a timer opens while the end waits for the works that
// run): a long work (work::LongWork), a list's read (GridFeed), a sort's
// order (GridSort), a repair. A work refused so tells nothing: nothing is
// shown after Exit's Yes but the wait window. The end waits for the works
// that began before it. The window's thread's own.
class QObject;

namespace platform {

// The program ends. `main`: the window whose windows end, where the program
// goes on (a test or a tool that ends one main window and makes another):
// the end holds while that window lives; null: for good.
void programEnds(const QObject* main);
// The end has begun: no work begins.
bool programEnding();

} // namespace platform
