#pragma once
// Drives a window as a person does, its controls found by object name:
//   set   - a click into the box and the text typed over what it held (a
//           check box or option button is clicked when its state differs);
//   press - a mouse click on the button;
//   read  - what the control shows.
// The window is shown and made the active one before the first click. Each
// call answers false (with a warning naming the control) when the control is
// missing, hidden, disabled or does not take the focus, so a test writes
// QVERIFY(d.set("txtName", "Abc")).
//
// Long work a press, click or key begins (work::LongWork), or leaving a box
// for the next (a list read when a date is left), runs on after the click,
// its window answering: they return once it has ended and its window shows
// what it made, as a person waits for it; begin clicks without waiting (two
// works at once, or a window acted on while its work runs). So do the lists
// being read while their windows answer (GridFeed), unless the test holds
// their reads to act while they fill.
#include <QPoint>
#include <QString>
#include <Qt>

class Grid;
class QWidget;

namespace qotest {

class WindowDriver {
public:
    explicit WindowDriver(QWidget* window) : m_window(window) {}
    QWidget* window() const { return m_window; }

    // Shows the window and makes it the active one.
    bool show();
    // The control of that name inside the window; nullptr (and a warning)
    // when there is none.
    QWidget* control(const char* name) const;
    template <class T>
    T* find(const char* name) const
    {
        return qobject_cast<T*>(control(name));
    }

    // Line edits (and their subclasses), editable combo boxes, text edits:
    // the text typed over what they held. Check boxes and option buttons:
    // "1" or "0", clicked when the state differs.
    bool set(const char* name, const QString& text);
    // As set, then Tab to the next control, as a person leaves the box.
    bool enter(const char* name, const QString& text);
    // A mouse click on the control (a button, usually).
    bool press(const char* name);
    // The click alone: long work it begins still runs when it returns.
    bool begin(const char* name);
    // QTest's click as it is (no window made active first), then the long
    // work it began waited for.
    static void mouseClick(QWidget* w, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {},
                           QPoint at = QPoint());
    // Waits until no window's long work runs; false (a warning) after minutes.
    static bool worksEnded();
    // The same for a control in hand: its window made the active one, then
    // the click; false when it is missing, hidden or disabled.
    static bool click(QWidget* control);
    // As set, for a box in hand.
    static bool fill(QWidget* box, const QString& text);
    // A click into the box (the text part of an editable combo box), its
    // window made the active one first; false when it takes no focus.
    static bool clickInto(QWidget* box);
    // The text shown (line edit, label, combo box's current text, button's
    // caption, text edit); "1"/"0" for a check box or option button.
    QString read(const char* name) const;

    // Keys into whatever control has the focus, one a character, fast; a
    // character beyond Latin-1 (a right-to-left mark) as a key with its text.
    static void type(const QString& text);
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);
    // Everything in the focused box selected (Home, then Shift+End), then
    // the text typed over it; an empty text deletes it.
    static void retype(const QString& text);

    // A mouse click on a cell of the grid (rows counted with the heading
    // rows), scrolled into view first; false when the cell is not shown.
    static bool clickCell(Grid* g, int row, int col);
    // The cell clicked, the text typed and the cell left by the key.
    static bool typeCell(Grid* g, int row, int col, const QString& text, Qt::Key leaveBy = Qt::Key_Return);

private:
    bool ready(QWidget* w, const char* name);
    // The control in hand can be reached: its window made active first.
    static bool reach(QWidget* control);
    bool overtype(QWidget* w, const char* name, const QString& text);
    bool clickOn(QWidget* w);

    QWidget* m_window;
};

} // namespace qotest
