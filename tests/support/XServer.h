#pragma once
// A virtual X server (Xvfb) of a test's own, on a display it picks itself
// (-displayfd), so tests running side by side never share one. Start it
// before the QApplication: the constructor sets DISPLAY and the xcb platform.
#include <QString>
#include <sys/types.h>

namespace qotest {

class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QString m_display;
    QString m_error;
};

} // namespace qotest
