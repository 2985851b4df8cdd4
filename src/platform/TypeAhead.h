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

class QWidget;

namespace TypeAhead {

// Keys typed while the window's thread waits on the server (the moment
// before the wait window shows, when the keys typed during the quiet wait
// come in, and while it shows): the program's windows other than the wait
// window are held as a modal window holds them (their clicks, wheel turns,
// shortcuts and closing ignored), and every key that types or moves between
// boxes (a letter, a digit, a space, Tab, Backspace, Delete, the arrows,
// Home, End), sent to one of them or to the wait window, is kept for the
// window the clerk was typing in. Once the wait has ended and that window
// takes keys again (no modal window up, no wait out: the outcome of the
// wait told first), they are handed to its focus widget in the order typed.
// A key that acts (Enter, Escape, a key with Ctrl or Alt) is not kept: the
// clerk presses it again, knowing how the wait ended. Stop's own key
// reaches the wait window.
class KeptWhileWaiting {
public:
    // `working`: the window the clerk types in (the active window as the
    // wait began).
    explicit KeptWhileWaiting(QWidget* working);
    ~KeptWhileWaiting();
    KeptWhileWaiting(const KeptWhileWaiting&) = delete;
    KeptWhileWaiting& operator=(const KeptWhileWaiting&) = delete;
    // The wait window, once it is made: its keys are kept for the working
    // window, its other input is its own.
    void waitWindowIs(QWidget* wait);

private:
    class Holder;
    Holder* m_holder;
};

} // namespace TypeAhead
