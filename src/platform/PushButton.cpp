#include "PushButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcutEvent>

PushButton::PushButton(QWidget* parent) : PushButton(QString(), parent) {}

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { setAutoDefault(false); }

bool PushButton::isEnterKey(const QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    return enter && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool PushButton::takeFocusAsClick(QAbstractButton* button)
{
    if (!(button->focusPolicy() & Qt::ClickFocus) || QApplication::focusWidget() == button)
        return true;
    // Any move of the focus but to the button while the box is told it is
    // left (the box taking it back, a message box) keeps the key from the
    // button.
    const QPointer<QAbstractButton> guard(button);
    bool elsewhere = false;
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, button, [&](QWidget*, QWidget* now) {
            if (now != guard)
                elsewhere = true;
        });
    button->setFocus(Qt::ShortcutFocusReason);
    QObject::disconnect(watch);
    return guard && !elsewhere && button->isEnabled() && button->isVisible();
}

bool PushButton::event(QEvent* e)
{
    // The focused button keeps Enter from the window's shortcuts (a default
    // button elsewhere in the window).
    if (e->type() == QEvent::ShortcutOverride && isEnterKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::Shortcut) {
        const auto* se = static_cast<QShortcutEvent*>(e);
        if (!se->isAmbiguous() && !shortcut().isEmpty() && se->key() == shortcut()) {
            // Pressed at once, as a click: a press shown first and made a
            // moment later would fall after a work its key was to cancel
            // had ended (the window's own Cancel, Exit, then acting on it).
            // Held down, the key presses the button once.
            setShortcutAutoRepeat(se->shortcutId(), false);
            if (isEnabled() && takeFocusAsClick(this))
                click();
            return true;
        }
    }
    return QPushButton::event(e);
}

void PushButton::keyPressEvent(QKeyEvent* e)
{
    if (isEnterKey(e)) {
        // Held down, the key presses the button once.
        e->accept();
        if (!e->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(e);
}
