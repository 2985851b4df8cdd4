#pragma once
// For the tests of a server that does not answer: the wait window the
// program shows while the window's thread waits on the server
// (frmServerWait), watched from a timer of that thread, which keeps
// ticking while the program's events are handled; a server process
// stopped and let go again; the end of a server process.
#include <QString>
#include <QTimer>

#include <functional>

class Connection;
class QWidget;

namespace qotest {

// The wait window, when it shows.
QWidget* serverWaitWindow();
// Its text, and a click of its Stop button (false: no button).
QString serverWaitText(QWidget* wait);
bool pressServerWaitStop(QWidget* wait);

class PaintCount;

// Looks for the wait window every 50 ms; `seen` is called with it at each
// look until it answers true. With a window to watch, that window is asked
// to paint at the first look, and `seen` is called only once it has
// painted while the wait window showed.
class ServerWaitWatch {
public:
    explicit ServerWaitWatch(std::function<bool(QWidget* wait)> seen, QWidget* painting = nullptr);
    ~ServerWaitWatch();
    // Looks the wait window was there.
    int looksWithWindow() const { return m_withWindow; }
    // The watched window painted while the wait window showed.
    bool painted() const { return m_painted; }

private:
    QTimer m_timer;
    std::function<bool(QWidget*)> m_seen;
    int m_withWindow = 0;
    QWidget* m_painting = nullptr;
    PaintCount* m_paints = nullptr;
    int m_paintsBefore = -1;
    bool m_painted = false;
};

// A server process stopped (SIGSTOP) for the life of the guard, or until
// resumed.
class StoppedServerProcess {
public:
    explicit StoppedServerProcess(qint64 pid);
    ~StoppedServerProcess();
    StoppedServerProcess(const StoppedServerProcess&) = delete;
    StoppedServerProcess& operator=(const StoppedServerProcess&) = delete;
    void resume();

private:
    qint64 m_pid;
};

// The server process of that id has ended, as `other` sees (looked at
// until it has, for a minute at most).
bool serverProcessEnds(Connection& other, qint64 pid);

// Counts the paint events of a window and its controls.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* window);
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int m_count = 0;
};

} // namespace qotest
