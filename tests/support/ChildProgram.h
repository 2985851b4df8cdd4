#pragma once
// A program the tests start and wait for (psql through sh, pdftotext, the
// cluster's pg_ctl, Python, this program as another user): started by a
// plain fork() and exec, its output read through pipes until it ends.
//
// Not QProcess: QProcess starts its child with clone(CLONE_VM|CLONE_VFORK),
// the child running for a moment in the parent's memory, which
// ThreadSanitizer takes for the parent's own threads and reports as races
// on memory the program hands between its threads correctly (an atomic
// hand-off with one QProcess started beside it is reported; the same with
// fork() is not). A child of its own memory leaves the sanitizer's view of
// the test's threads whole, on every build alike (see docs/developing.md).
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace qotest {

struct ChildOptions {
    explicit ChildOptions(int waitMs = 60000) : waitMs(waitMs) {}
    QString workingDir;                             // empty: the test's own
    std::optional<QProcessEnvironment> environment; // none: the test's own
    bool mergeErrors = false;                       // standard error read into `output` too
    int waitMs;                                     // then the program is killed
};

struct ChildRun {
    bool started = false; // the program was found and run
    bool ended = false;   // it ended within its time (else it was killed)
    bool exited = false;  // it ended by itself (not by a signal)
    int exitCode = -1;
    QByteArray output; // standard output (with standard error where merged)
    QByteArray errors; // standard error, where not merged
    QString why;       // why it did not start
    bool ok() const { return ended && exited && exitCode == 0; }
};

// Runs `program` (looked for on PATH unless it names a path) with `args`
// and waits for its end.
ChildRun runChild(const QString& program, const QStringList& args, const ChildOptions& options = ChildOptions());

} // namespace qotest
