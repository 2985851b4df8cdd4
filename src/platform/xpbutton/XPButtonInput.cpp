// The button's keyboard and mouse: clicks, hover tracking, the space bar,
// the access key, the default and cancel keys and the default look.
#include "XPButton.h"

#include "platform/PushButton.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>

namespace {

// Flags are combined, so Shift and Ctrl held together give both bits; other modifiers are dropped.
int shiftCode(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= XPButton::ShiftMask;
    if (m & Qt::ControlModifier)
        s |= XPButton::CtrlMask;
    if (m & Qt::AltModifier)
        s |= XPButton::AltMask;
    return s;
}

int buttonCode(Qt::MouseButtons b)
{
    int code = 0;
    if (b & Qt::LeftButton)
        code |= XPButton::LeftButton;
    if (b & Qt::RightButton)
        code |= XPButton::RightButton;
    if (b & Qt::MiddleButton)
        code |= XPButton::MiddleButton;
    return code;
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

// ---- default look -----------------------------------------------------------

bool XPButton::ambientDisplayAsDefault() const
{
    // Focus decides first: a focused button has the look even when it is not the default one.
    if (hasFocus())
        return true;
    if (!m_default)
        return false;
    const QWidget* fw = QApplication::focusWidget();
    // Another focused button in the same window takes the look over. Focus in a widget that is no
    // button, or in another window, leaves it here.
    const bool otherButton = fw && fw != this && fw->window() == window() && qobject_cast<const QAbstractButton*>(fw);
    return !otherButton;
}

void XPButton::updateDefaultLook()
{
    bool look = ambientDisplayAsDefault();
    // Design mode shows the look regardless of showFocusRect.
    if (!m_designMode && !m_look.showFocusRect)
        look = false;
    m_defaultLook = look;
    redraw();
}

void XPButton::focusInEvent(QFocusEvent* e)
{
    QAbstractButton::focusInEvent(e);
    updateDefaultLook();
}

void XPButton::focusOutEvent(QFocusEvent* e)
{
    QAbstractButton::focusOutEvent(e);
    updateDefaultLook();
}

void XPButton::setDefault(bool on)
{
    // Without this check a second call with true would grab the shortcuts again and lose the first
    // ids, which could then no longer be released.
    if (on == m_default)
        return;
    m_default = on;
    if (on) {
        m_returnId = grabShortcut(QKeySequence(Qt::Key_Return));
        m_enterId = grabShortcut(QKeySequence(Qt::Key_Enter));
        // The look depends on which other widget has the focus, so the button's own focus events
        // are not enough. The connection is kept for the disconnect below.
        m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { updateDefaultLook(); });
    } else {
        releaseShortcut(m_returnId);
        releaseShortcut(m_enterId);
        // 0 marks an id as not grabbed; event() tests for it.
        m_returnId = m_enterId = 0;
        disconnect(m_focusWatch);
    }
    updateDefaultLook();
}

void XPButton::setCancel(bool on)
{
    if (on == m_cancel)
        return;
    m_cancel = on;
    if (on) {
        m_escapeId = grabShortcut(QKeySequence(Qt::Key_Escape));
    } else {
        releaseShortcut(m_escapeId);
        m_escapeId = 0;
    }
}

// ---- mouse and keyboard -----------------------------------------------------

void XPButton::raiseClick()
{
    // click() raises clicked(), which raises Click.
    click();
}

bool XPButton::isUnderCursor(const QPoint& globalPos) const
{
    // widgetAt returns the topmost widget at the point, so a button covered by another widget does
    // not count as under the cursor.
    return isVisible() && QApplication::widgetAt(globalPos) == this;
}

bool XPButton::event(QEvent* e)
{
    // A focused button is the window's default: Enter is its own, not a
    // shortcut of another default button.
    if (e->type() == QEvent::ShortcutOverride && PushButton::isEnterKey(static_cast<QKeyEvent*>(e))) {
        // Accepting the override makes Qt send the key as a normal key press, which keyPressEvent
        // turns into a click.
        e->accept();
        return true;
    }
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        const int id = se->shortcutId();
        if (id != 0 && (id == m_returnId || id == m_enterId || id == m_escapeId)) {
            // A click from the keyboard counts as a left click, so m_lastButton is set before
            // raiseClick.
            m_lastButton = LeftButton;
            raiseClick();
            return true;
        }
        if (!shortcut().isEmpty() && se->key() == shortcut()) {
            // When several widgets share the access key, it only moves the focus here and does not
            // click.
            if (se->isAmbiguous()) {
                setFocus(Qt::ShortcutFocusReason);
                return true;
            }
            // As a click: the focus comes here first, the box it leaves told;
            // held down, the key presses the button once.
            setShortcutAutoRepeat(se->shortcutId(), false);
            // If this returns false the key is used up without a click.
            if (!PushButton::takeFocusAsClick(this))
                return true;
            if (!m_defaultLook)
                redraw();
            m_lastButton = LeftButton;
            raiseClick();
            return true;
        }
    }
    return QAbstractButton::event(e);
}

void XPButton::mousePressEvent(QMouseEvent* e)
{
    const int button = buttonCode(e->button());
    m_lastButton = button;
    if (e->button() == Qt::LeftButton) {
        // The base class handler is not called, so pressed look and click are handled here and in
        // mouseReleaseEvent. Only the left button sinks the button, but MouseDown reports the
        // others too.
        m_pressed = true;
        redraw();
    }
    const QPointF pos = e->position();
    emit MouseDown(button, shiftCode(e->modifiers()), float(pos.x()), float(pos.y()));
}

void XPButton::mouseReleaseEvent(QMouseEvent* e)
{
    const int button = buttonCode(e->button());
    const bool left = e->button() == Qt::LeftButton;
    // Decided before MouseUp is emitted and m_lastButton is overwritten. The last press must have
    // been the left one and the release must lie on the button.
    const bool click = left && m_lastButton == LeftButton && hitButton(e->position().toPoint());
    if (left) {
        m_pressed = false;
        redraw();
    }
    // A slot may delete the button. The guard turns null then, and no member may be touched after
    // that.
    QPointer<XPButton> guard(this);
    const QPointF pos = e->position();
    emit MouseUp(button, shiftCode(e->modifiers()), float(pos.x()), float(pos.y()));
    if (!guard)
        return;
    m_lastButton = button;
    if (click)
        raiseClick();
}

void XPButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    QPointer<XPButton> guard(this);
    // Qt sends press, release, double click and release, so m_lastButton still holds the button of
    // the first click.
    emit DoubleClick(m_lastButton);
    if (!guard)
        return;
    const QPointF pos = mapFromGlobal(QCursor::pos());
    // The cursor may have moved since the event, so its present place is used if it is still
    // inside the button.
    const QPointF at = rect().contains(pos.toPoint()) ? pos : e->position();
    if (m_lastButton == LeftButton) {
        m_pressed = true;
        redraw();
        emit MouseDown(LeftButton, shiftCode(e->modifiers()), float(at.x()), float(at.y()));
        // mouseReleaseEvent needs LeftButton here to click, so -1 makes the second release emit
        // MouseUp alone.
        if (guard)
            m_lastButton = -1; // no second Click
    } else {
        emit MouseDown(LeftButton, shiftCode(e->modifiers()), float(at.x()), float(at.y()));
    }
}

void XPButton::mouseMoveEvent(QMouseEvent* e)
{
    QPointer<XPButton> guard(this);
    // The first move over the button starts the hover; m_hoverTracking keeps later moves from
    // emitting MouseEnter again.
    if (!m_hoverTracking && isUnderCursor(e->globalPosition().toPoint())) {
        m_hover = true;
        emit MouseEnter();
        if (!guard)
            return;
        m_hoverTimer->start();
        m_hoverTracking = true;
        redraw();
    }
    const QPointF pos = e->position();
    emit MouseMove(buttonCode(e->buttons()), shiftCode(e->modifiers()), float(pos.x()), float(pos.y()));
}

void XPButton::hoverTick()
{
    // The hover ends by checking the cursor position rather than by a leave event. The flags are
    // cleared before MouseLeave is emitted, so each hover ends once.
    if (!m_hoverTracking || isUnderCursor(QCursor::pos()))
        return;
    m_hoverTimer->stop();
    m_hoverTracking = false;
    m_hover = false;
    QPointer<XPButton> guard(this);
    emit MouseLeave();
    if (guard)
        redraw();
}

void XPButton::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (PushButton::isEnterKey(e)) {
        // Enter on the focused button clicks it, as on the window's default
        // button; no key event is raised.
        e->accept();
        // Repeats of a held Enter are accepted but do not click again.
        if (!e->isAutoRepeat()) {
            m_lastButton = LeftButton;
            raiseClick();
        }
        return;
    }
    if (isArrow(key)) {
        // The window moves the focus; no key event is raised.
        focusNextPrevChild(key == Qt::Key_Right || key == Qt::Key_Down);
        e->accept();
        return;
    }
    // Repeats of a held Space find m_pressed already set and skip this. The painter shows the
    // sunken face only when pressed and hover are both set, so m_hover is true for the redraw and
    // then follows the cursor again.
    if (key == Qt::Key_Space && !m_pressed) {
        m_pressed = true;
        m_hover = true;
        redraw();
        m_hover = isUnderCursor(QCursor::pos());
    }
    QPointer<XPButton> guard(this);
    emit KeyDown(key, shiftCode(e->modifiers()));
    // KeyPress follows KeyDown only for keys that produce text, and carries the first UTF-16 unit
    // of it.
    if (guard && !e->text().isEmpty())
        emit KeyPress(e->text().at(0).unicode());
    if (key == Qt::Key_Space)
        e->accept();
    else
        e->ignore();
}

void XPButton::keyReleaseEvent(QKeyEvent* e)
{
    const int key = e->key();
    // These releases end here without a KeyUp.
    if (e->isAutoRepeat() || isArrow(key) || key == Qt::Key_Shift) {
        e->accept();
        return;
    }
    QPointer<XPButton> guard(this);
    emit KeyUp(key, shiftCode(e->modifiers()));
    if (!guard)
        return;
    // Space clicks on release, after KeyUp, and only if the press was seen here. A Space pressed
    // elsewhere and released on this button does nothing more.
    if (key == Qt::Key_Space && m_pressed) {
        m_lastButton = LeftButton;
        m_pressed = false;
        redraw();
        raiseClick();
        e->accept();
        return;
    }
    e->ignore();
}
