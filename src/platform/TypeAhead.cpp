#include "TypeAhead.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>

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

namespace TypeAhead {

namespace {

// A key kept while the program waited, for the window it was typed for.
struct KeptKey {
    QPointer<QWidget> window;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// The keys kept and not yet handed on, and the waits keeping them (the
// window's thread's own).
std::deque<KeptKey> g_kept;
int g_keeping = 0;

// A key that types or moves between boxes, not one that acts.
bool typesOrMoves(const QKeyEvent* k)
{
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        break;
    }
    const QString t = k->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

void handOnLater();

// The kept keys to the focus widget of the window each was typed for, in
// order, while that window takes keys: a key that opens a modal window or
// begins a wait leaves the rest for later.
void handOn()
{
    while (!g_kept.empty()) {
        if (g_keeping > 0 || QApplication::activeModalWidget()) {
            handOnLater();
            return;
        }
        const KeptKey k = g_kept.front();
        g_kept.pop_front();
        if (!k.window || !k.window->isVisible() || !k.window->isEnabled())
            continue; // the window went meanwhile: its keys with it
        QWidget* to = k.window->focusWidget() ? k.window->focusWidget() : k.window.data();
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QCoreApplication::sendEvent(to, &press);
        if (QWidget* still = k.window ? (k.window->focusWidget() ? k.window->focusWidget() : k.window.data()) : nullptr) {
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(still, &release);
        }
    }
}

void handOnLater() { QTimer::singleShot(50, qApp, [] { handOn(); }); }

} // namespace

class KeptWhileWaiting::Holder : public QObject {
public:
    explicit Holder(QWidget* working) : m_working(working) {}
    void waitWindowIs(QWidget* wait) { m_wait = wait; }
    void draining(bool now) { m_draining = now; }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        const bool close = t == QEvent::Close && e->spontaneous();
        if (!isKey(t) && !isPointer(t) && !close)
            return false;
        QWidget* top = topOf(watched);
        if (!top || top->windowType() == Qt::Popup)
            return false;
        const bool waitWindow = m_wait && top == m_wait;
        if (t == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (waitWindow && !typesOrMoves(k))
                return false; // Stop's key, or a key the wait window ignores
            if (typesOrMoves(k)) {
                QWidget* forWindow = waitWindow ? m_working.data() : top;
                if (forWindow)
                    g_kept.push_back({forWindow, k->key(), k->modifiers(), k->text()});
            }
            return true;
        }
        if (waitWindow || !m_draining)
            return false; // (a modal window holds the others from now)
        // Another window, before the wait window shows: held, as a modal
        // window holds it (an override accepted keeps its shortcuts from
        // firing).
        if (t == QEvent::ShortcutOverride)
            e->accept();
        else if (close)
            e->ignore();
        return true;
    }

private:
    static QWidget* topOf(QObject* o)
    {
        if (o->isWidgetType())
            return static_cast<QWidget*>(o)->window();
        if (auto* w = qobject_cast<QWindow*>(o))
            return const_cast<QWidget*>(widgetOf(w));
        return nullptr;
    }

    QPointer<QWidget> m_working;
    QPointer<QWidget> m_wait;
    bool m_draining = false;
};

KeptWhileWaiting::KeptWhileWaiting(QWidget* working) : m_holder(new Holder(working ? working->window() : nullptr))
{
    ++g_keeping;
    qApp->installEventFilter(m_holder);
    // The input that came while the thread waited without handling events
    // is taken now, before a modal window would drop what was sent to the
    // other windows.
    m_holder->draining(true);
    QCoreApplication::processEvents();
    m_holder->draining(false);
}

KeptWhileWaiting::~KeptWhileWaiting()
{
    qApp->removeEventFilter(m_holder);
    delete m_holder;
    --g_keeping;
    if (!g_kept.empty())
        handOnLater();
}

void KeptWhileWaiting::waitWindowIs(QWidget* wait) { m_holder->waitWindowIs(wait); }

} // namespace TypeAhead
