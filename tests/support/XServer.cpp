/*
 * Starts Xvfb as a child process, learns its display number through a pipe and points this
 * process's environment at it; the destructor ends the child and collects it. A failure leaves a
 * text in m_error and the environment unchanged.
 */
#include "XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

namespace qotest {

XServer::XServer()
{
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = QStringLiteral("no pipe for Xvfb");
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        // The server goes when the test goes, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const QByteArray fd = QByteArray::number(fds[1]);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and buffers copied from the
        // test process.
        _exit(127);
    }
    // The parent must drop its write end, or read would see no end of file when the server dies
    // early.
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        m_error = QStringLiteral("cannot start Xvfb");
        return;
    }
    // The server writes its display number once it takes clients.
    QByteArray number;
    pollfd p{fds[0], POLLIN, 0};
    constexpr int kStartMs = 30000;
    // The number may come in pieces, so reading goes on to the newline; the time limit applies to
    // each wait. "99" and a newline give display ":99".
    while (!number.endsWith('\n') && poll(&p, 1, kStartMs) > 0) {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        number.append(buf, int(n));
    }
    close(fds[0]);
    bool isNumber = false;
    number.trimmed().toInt(&isNumber);
    if (!isNumber) {
        m_error = QStringLiteral("Xvfb did not start (is the xvfb package installed?)");
        return;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    qputenv("DISPLAY", m_display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

XServer::~XServer()
{
    // Without a child m_pid is -1, and kill with -1 would signal every process it may reach.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

} // namespace qotest
