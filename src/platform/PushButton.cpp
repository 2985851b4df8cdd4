#include "PushButton.h"

#include <QKeyEvent>

PushButton::PushButton(QWidget* parent) : PushButton(QString(), parent) {}

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { setAutoDefault(false); }

bool PushButton::isEnterKey(const QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    return enter && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool PushButton::event(QEvent* e)
{
    // The focused button keeps Enter from the window's shortcuts (a default
    // button elsewhere in the window).
    if (e->type() == QEvent::ShortcutOverride && isEnterKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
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
