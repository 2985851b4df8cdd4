#include "TypeAhead.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace TypeAhead {

namespace {

bool isKey(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride; }

bool isPointer(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

const QWidget* widgetOf(const QWindow* w)
{
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == w)
            return top;
    return nullptr;
}

// Holds the other windows while the dialog is open.
class Holder : public QObject {
public:
    explicit Holder(QDialog* dialog) : m_dialog(dialog) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (!m_dialog || (!isKey(t) && !isPointer(t)) || !elsewhere(watched))
            return false;
        // Accepted, the override keeps the other window's shortcuts from
        // firing; the key then comes as a key press, handed on below.
        if (t == QEvent::ShortcutOverride)
            e->accept();
        if (t == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            QWidget* to = m_dialog->focusWidget() ? m_dialog->focusWidget() : m_dialog.data();
            QKeyEvent copy(QEvent::KeyPress, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
            QCoreApplication::sendEvent(to, &copy);
        }
        return true;
    }

private:
    // An event for another top-level window than the dialog, not for a
    // modal window shown over it.
    bool elsewhere(QObject* o) const
    {
        const QWidget* top = nullptr;
        if (o->isWidgetType())
            top = static_cast<QWidget*>(o)->window();
        else if (auto* w = qobject_cast<QWindow*>(o))
            top = widgetOf(w);
        else
            return false;
        if (!top)
            return qobject_cast<QWindow*>(o) != m_dialog->windowHandle();
        if (top == m_dialog)
            return false;
        if (const QWidget* modal = QApplication::activeModalWidget(); modal && top == modal)
            return false;
        if (top->windowType() == Qt::Popup)
            return false;
        return true;
    }

    QPointer<QDialog> m_dialog;
};

} // namespace

int exec(QDialog* dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    QPointer<QDialog> guard(dialog);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setResult(QDialog::Rejected);
    Holder hold(dialog);
    qApp->installEventFilter(&hold);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // Events are taken until the dialog closes (it hides) or goes away.
    QEventLoop loop;
    while (guard && dialog->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::DialogExec);
    qApp->removeEventFilter(&hold);
    return guard ? dialog->result() : int(QDialog::Rejected);
}

} // namespace TypeAhead
