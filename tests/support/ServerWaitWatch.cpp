/*
 * Finds the visible wait window among the application's top-level widgets, reads or clicks its
 * controls, and runs a test's callback from a repeating timer while it shows. Each look first
 * settles whether the watched window paints, using an event filter that counts paint events, and
 * only then hands the wait window to the callback. The other helpers stop and continue a process
 * by signal, and poll pg_stat_activity until a process id is gone.
 */
#include "ServerWaitWatch.h"

#include "platform/Connection.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <sys/types.h>

namespace qotest {

QWidget* serverWaitWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmServerWait") && w->isVisible())
            return w;
    return nullptr;
}

QString serverWaitText(QWidget* wait)
{
    auto* l = wait ? wait->findChild<QLabel*>(QStringLiteral("lblWait")) : nullptr;
    return l ? l->text() : QString();
}

bool pressServerWaitStop(QWidget* wait)
{
    auto* stop = wait ? wait->findChild<QPushButton*>(QStringLiteral("cmdStop")) : nullptr;
    if (!stop || !stop->isEnabled())
        return false;
    QTest::mouseClick(stop, Qt::LeftButton);
    return true;
}

ServerWaitWatch::ServerWaitWatch(std::function<bool(QWidget* wait)> seen, QWidget* painting)
    : m_seen(std::move(seen)), m_painting(painting), m_paints(painting ? new PaintCount(painting) : nullptr)
{
    m_timer.setInterval(50);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        QWidget* w = serverWaitWindow();
        if (!w)
            return;
        ++m_withWindow;
        if (m_paints && !m_painted) {
            // The count taken here is the baseline: with 7 paints so far, a later look must find
            // at least 8. update() only schedules a paint, so the answer has to wait for another
            // look.
            if (m_paintsBefore < 0) {
                m_paintsBefore = m_paints->count();
                m_painting->update();
                return;
            }
            m_painted = m_paints->count() > m_paintsBefore;
            if (!m_painted)
                return;
        }
        // Dropping the callback ends its calls, while the timer goes on counting looks.
        if (m_seen && m_seen(w))
            m_seen = nullptr;
    });
    m_timer.start();
}

ServerWaitWatch::~ServerWaitWatch() { delete m_paints; }

StoppedServerProcess::StoppedServerProcess(qint64 pid) : m_pid(pid)
{
    // kill() takes 0 and negative ids as process groups, so only a positive id is signalled.
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGSTOP);
}

StoppedServerProcess::~StoppedServerProcess() { resume(); }

void StoppedServerProcess::resume()
{
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGCONT);
    // With the id cleared, the destructor sends nothing after an explicit resume().
    m_pid = 0;
}

bool serverProcessEnds(Connection& other, qint64 pid)
{
    for (int i = 0; i < 600; ++i) {
        if (other.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() == 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}

PaintCount::PaintCount(QWidget* window)
{
    window->installEventFilter(this);
    // Only controls that exist now get the filter; one added later is not counted.
    for (QWidget* c : window->findChildren<QWidget*>())
        c->installEventFilter(this);
}

bool PaintCount::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Paint)
        ++m_count;
    return QObject::eventFilter(watched, e);
}

} // namespace qotest
