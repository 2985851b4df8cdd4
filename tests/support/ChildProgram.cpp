/*
 * Starts a program with fork and execve, collects what it writes through pipes, and kills it if it
 * outlasts its time. The parent prepares the argument and environment lists, forks, then reads a
 * third pipe that carries only an errno from a failed start. After that one loop alternates
 * between asking whether the child has ended and reading its output, so that neither side waits on
 * the other for ever.
 */
#include "ChildProgram.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qotest {

namespace {

// The NUL-ended texts and the null-ended list of them that exec takes.
struct CList {
    explicit CList(std::vector<QByteArray> texts) : m_texts(std::move(texts))
    {
        // The pointers lead into the texts' own buffers, so m_texts must not change once the list
        // is built.
        for (QByteArray& t : m_texts)
            m_list.push_back(t.data());
        m_list.push_back(nullptr);
    }
    char** list() { return m_list.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<char*> m_list;
};

// Negative descriptors are skipped, so a set that was only partly opened, or already closed and
// marked -1, can be passed whole.
void closeAll(std::initializer_list<int> fds)
{
    for (int fd : fds)
        if (fd >= 0)
            ::close(fd);
}

} // namespace

ChildRun runChild(const QString& program, const QStringList& args, const ChildOptions& options)
{
    ChildRun run;
    // A bare name is looked up on the test's own PATH, not the one in options.environment. A
    // relative path with a slash is resolved by execve after the chdir, hence from workingDir.
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        run.why = program + QStringLiteral(" was not found");
        return run;
    }
    // Everything the child needs is made before the fork: between the fork
    // and the exec it calls only what is safe in the copy of a program
    // whose other threads did not come along.
    const QByteArray file = QFile::encodeName(path);
    std::vector<QByteArray> argTexts{QFile::encodeName(program)};
    for (const QString& a : args)
        argTexts.push_back(a.toLocal8Bit());
    CList argv(std::move(argTexts));
    std::optional<CList> envp;
    if (options.environment) {
        std::vector<QByteArray> texts;
        for (const QString& e : options.environment->toStringList())
            texts.push_back(e.toLocal8Bit());
        envp.emplace(std::move(texts));
    }
    const QByteArray dir = QFile::encodeName(options.workingDir);

    int out[2] = {-1, -1}, err[2] = {-1, -1}, told[2] = {-1, -1};
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 || ::pipe2(told, O_CLOEXEC) != 0) {
        // The text is taken before closeAll, because close may change errno.
        run.why = QString::fromLocal8Bit(std::strerror(errno));
        closeAll({input, out[0], out[1], err[0], err[1], told[0], told[1]});
        return run;
    }
    char** const env = envp ? envp->list() : environ;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The exec's failure is told through `told`, which the exec closes.
        ::dup2(input, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(options.mergeErrors ? out[1] : err[1], STDERR_FILENO);
        if (dir.isEmpty() || ::chdir(dir.constData()) == 0)
            ::execve(file.constData(), argv.list(), env);
        const int e = errno;
        (void)!::write(told[1], &e, sizeof e);
        ::_exit(127);
    }
    const int forkError = errno;
    // The parent must let go of its write ends: while it held told[1], the read below would never
    // see the pipe's end after a successful exec.
    closeAll({input, out[1], err[1], told[1]});
    if (pid < 0) {
        run.why = QString::fromLocal8Bit(std::strerror(forkError));
        closeAll({out[0], err[0], told[0]});
        return run;
    }
    int execError = 0;
    ssize_t n = 0;
    while ((n = ::read(told[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    ::close(told[0]);
    // A successful exec closes the pipe with nothing written, so read gives 0; a failed chdir or
    // execve delivers a whole int.
    run.started = n != ssize_t(sizeof execError);
    if (!run.started)
        run.why =
            program + QStringLiteral(" could not be started: ") + QString::fromLocal8Bit(std::strerror(execError));

    // Its output read as it comes (a pipe holds little) until it ends (a
    // program it left running may hold the pipes on), or its time is up.
    const QDeadlineTimer deadline(options.waitMs);
    // With mergeErrors nothing is written to the err pipe, which simply reaches its end.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    QByteArray* into[2] = {&run.output, options.mergeErrors ? &run.output : &run.errors};
    const auto readWhatCame = [&](int waitMs) {
        const int ready = ::poll(fds, 2, waitMs);
        for (int i = 0; i < 2 && ready > 0; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, got);
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll ignores a negative descriptor, and closeAll skips it later.
                fds[i].fd = -1;
            }
        }
        return ready > 0;
    };
    int status = 0;
    bool timedOut = false;
    for (;;) {
        pid_t done = 0;
        while ((done = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (done != 0) {
            // What the child wrote before ending is still in the pipes. Reading with no wait stops
            // once nothing is ready, even if another process holds them open.
            while ((fds[0].fd >= 0 || fds[1].fd >= 0) && readWhatCame(0)) {
            }
            break;
        }
        if (deadline.hasExpired()) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        readWhatCame(fds[0].fd >= 0 || fds[1].fd >= 0 ? 20 : 0);
        // With both pipes closed poll returns at once, so this pause keeps the loop from spinning
        // until the child ends.
        if (fds[0].fd < 0 && fds[1].fd < 0)
            ::usleep(10000);
    }
    closeAll({fds[0].fd, fds[1].fd});
    run.ended = run.started && !timedOut;
    run.exited = WIFEXITED(status);
    // A program that calls exit(3) gives 3; one ended by SIGKILL gives -1.
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace qotest
