#pragma once
// A window that opens because a key was typed (a look-up over the box being
// typed in) takes a moment to come up, and a fast typist's next keys arrive
// meanwhile, addressed to the window they were typing in. A modal window
// would have those keys dropped as input to a blocked window. This runs the
// window instead: shown as the window in front, with the program's other
// windows held as a modal window holds them (their clicks and wheel turns
// ignored), and every key sent to another window handed to the window's own
// focus widget in its place, in the order typed. A message box the window
// shows is modal as always and gets its own keys.
class QDialog;

namespace TypeAhead {

// Shows the dialog and returns when it closes, with its result (Rejected
// when it was deleted meanwhile).
int exec(QDialog* dialog);

} // namespace TypeAhead
