#pragma once
// Keys pressed as a person presses them: on the control that has the focus.
#include <QString>

class QWidget;
class QWindow;

namespace qotest {

// Shows the window and makes it the active one, as the user's click on it
// would; false when it never becomes active. The lists its opening reads
// while it answers (GridFeed) are waited for, as a person waits to see
// them, unless the test holds their reads.
bool showActive(QWidget* w);

// Presses the key on the focused control of the next message box once it is
// shown (a box shown for real: Ui::ScriptedUi::showRealBox). Gives up after
// a few seconds, pressing it on the box itself.
void pressOnNextBox(int key);

// Presses Tab (Shift+Tab when backwards) on the focused control until the
// control named `name` has the focus; false when it never comes.
bool tabTo(const char* name, bool backwards = false);

// The object name of the control that has the focus ("" for none).
QString focusName();

// Keys typed at a clerk's pace, one every gapMs: each goes through the
// window system to the window that was in front when typing began, as the
// X server sends the keys typed while a window that the first key opens is
// still coming up. "\r" is Enter. Returns when every key has gone; a dialog
// still open a few seconds after the last key is closed, so that a key
// lost on the way fails the test instead of leaving it waiting.
bool typeAtPace(QWindow* into, const QString& keys, int gapMs);

} // namespace qotest
