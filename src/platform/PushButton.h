#pragma once
// The program's ordinary command button. As on the desktop, Enter or Return
// presses it while it has the focus, as the space bar does, even when the
// window names another default button. It is never a dialog's automatic
// default: Enter in a text box never presses a button that merely had the
// focus before; a window's default button is named with setDefault(true).
#include <QPushButton>

class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(QWidget* parent = nullptr);
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

    // True for Enter and Return without Ctrl, Alt or Meta.
    static bool isEnterKey(const QKeyEvent* e);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
