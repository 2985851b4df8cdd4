#pragma once
// The program's ordinary command button. As on the desktop, Enter or Return
// presses it while it has the focus, as the space bar does, even when the
// window names another default button. It is never a dialog's automatic
// default: Enter in a text box never presses a button that merely had the
// focus before; a window's default button is named with setDefault(true).
// Its access key presses it as a click does, once: the focus comes to it
// first, then it is pressed at once.
#include <QPushButton>

class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(QWidget* parent = nullptr);
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

    // True for Enter and Return without Ctrl, Alt or Meta.
    static bool isEnterKey(const QKeyEvent* e);

    // A button's access key pressed: the button takes the focus first, as
    // a click gives it, so that the box the focus leaves is told before
    // the button acts (its check, its look-up), never after what the button
    // did (a message the button shows would take the focus from the box
    // only then). False when the focus did not stay with the button (the
    // box's check took it back, a window came up meanwhile): the key then
    // presses nothing, as a click would not. A button that takes no focus
    // from a click takes none here either.
    static bool takeFocusAsClick(QAbstractButton* button);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
