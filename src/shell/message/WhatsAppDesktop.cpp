// The desktop service of the message sending on this platform. Opening an
// address, the clipboard and the waits are the toolkit's own. On X11 other
// programs' windows are found by their title and keys, text and mouse buttons
// are synthesised (X11Desktop); elsewhere keys go to a configurable program
// (setting Programs/SendKeys, run with "keydown"/"keyup" and the key name, or
// "type" and a text), and only this program's own windows can be found. The
// drag-and-drop of files into another program is not available on any of
// them: a send with attachments says so and presses no mouse button.
#include "WhatsAppMsg.h"
#include "platform/AppEnv.h"
#include "platform/x11/X11Desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace mWhatsAppMsg {

namespace {
constexpr int kKeyProgramMs = 2000;

// Runs the key program with the arguments; false when none is configured or
// it does not start.
bool runKeyProgram(const QStringList& args, bool wait)
{
    const QString cmd = AppEnv::registry()->value(QStringLiteral("Programs/SendKeys")).toString().trimmed();
    QStringList parts = QProcess::splitCommand(cmd);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    if (!wait)
        return QProcess::startDetached(program, parts + args);
    QProcess p;
    p.start(program, parts + args);
    if (!p.waitForStarted(kKeyProgramMs))
        return false;
    p.waitForFinished(kKeyProgramMs);
    return true;
}
} // namespace

bool WhatsAppDesktop::openAddress(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

bool WhatsAppDesktop::windowExists(const QString& title)
{
    if (X11Desktop::findWindow(title))
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows)
        if (w->isVisible() && w->windowTitle() == title)
            return true;
    return false;
}

bool WhatsAppDesktop::bringToFront(const QString& title)
{
    const auto window = X11Desktop::findWindow(title);
    return window && X11Desktop::bringToFront(*window);
}

void WhatsAppDesktop::sendKeys(const QList<KeyEvent>& events)
{
    if (X11Desktop::available()) {
        for (const KeyEvent& e : events)
            if (!X11Desktop::key(e.key, e.down))
                return;
        return;
    }
    for (const KeyEvent& e : events)
        if (!runKeyProgram({e.down ? QStringLiteral("keydown") : QStringLiteral("keyup"), e.key}, true))
            return;
}

void WhatsAppDesktop::shellSendKeys(const QString& keys, bool wait)
{
    if (X11Desktop::available()) {
        X11Desktop::typeText(keys);
        return;
    }
    runKeyProgram({QStringLiteral("type"), keys}, wait);
}

void WhatsAppDesktop::leftButton(bool down) { X11Desktop::mouseButton(1, down); }

void WhatsAppDesktop::setCursorPos(const QPoint& p)
{
    if (!X11Desktop::movePointer(p))
        QCursor::setPos(p);
}

void WhatsAppDesktop::hideCursor(bool hidden)
{
    if (hidden)
        QApplication::setOverrideCursor(Qt::BlankCursor);
    else
        QApplication::restoreOverrideCursor();
}

QRect WhatsAppDesktop::foregroundWindowRect()
{
    if (const auto window = X11Desktop::focusedWindow()) {
        const QRect r = X11Desktop::windowRect(*window);
        if (r.isValid())
            return r;
    }
    if (const QWidget* w = QApplication::activeWindow())
        return w->frameGeometry();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry();
    return {};
}

QPointer<QWidget> WhatsAppDesktop::activeWindow() { return QApplication::activeWindow(); }

void WhatsAppDesktop::activate(QWidget* w)
{
    if (!w)
        return;
    w->raise();
    w->activateWindow();
}

void WhatsAppDesktop::putImageOnClipboard(const QImage& image)
{
    QClipboard* c = QGuiApplication::clipboard();
    c->clear();
    c->setImage(image);
}

QString WhatsAppDesktop::cannotDropReason()
{
    return QStringLiteral("The attachments were not sent: dropping files into another program cannot be done on "
                          "this desktop. Attach them in the messaging program.");
}

bool WhatsAppDesktop::dragDropFiles(const QStringList&) { return false; }

void WhatsAppDesktop::wait(int milliseconds)
{
    // A monotonic clock: the wait ends on time also across midnight.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

void WhatsAppDesktop::startDropTimer(int milliseconds)
{
    QTimer::singleShot(milliseconds, qApp, [] { DropTimerProc(); });
}

} // namespace mWhatsAppMsg
