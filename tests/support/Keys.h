#pragma once
// Keys pressed as a person presses them: on the control that has the focus.
#include <QString>

class QWidget;

namespace qotest {

// Shows the window and makes it the active one, as the user's click on it
// would; false when it never becomes active.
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

} // namespace qotest
