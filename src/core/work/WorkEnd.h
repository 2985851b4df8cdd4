#pragma once
// The program's end while works run (LongWork::endAll): each work has been
// asked to stop as its Cancel asks; here its connections are shut as soon as
// no commit of its is out, so that its thread ends now whatever the server
// does (what it committed stays, nothing of what it had not): the look at
// the commit and the cut are one step against a commit's start, so a cut
// never falls on a commit, and none begins once it is decided. The
// window's thread waits until every work has ended. Past the station's wait
// the wait window shows, naming the works' windows: on PostgreSQL its Stop
// shuts the connections of a commit the server does not answer (the
// server may then not keep it); a commit to an SQLite file is not stopped
// halfway, and ends by itself.
#include <QString>

#include <functional>
#include <vector>

class QThread;
class QWidget;

namespace work {

struct EndingWork {
    QThread* thread;                  // ends once the work has
    QString window;                   // the work's window, as its caption names it
    bool onFile = false;              // its data is an SQLite file
    std::function<bool()> committing; // a commit of the work is out
    // Stops the work and shuts its server connections unless a commit of
    // its is out, in one step against a commit's start (no commit begins
    // once it has answered true; WorkStop::cutUnlessCommitting).
    std::function<bool()> cutUnlessCommitting;
    std::function<void()> cut; // shuts its server connections, a commit out too (the wait window's Stop)
};

void endWorks(std::vector<EndingWork> works);

// The program ends, however it comes to (Exit answered Yes, a window that
// ends it: the login closed, too many wrong passwords), before its event
// loop returns: from here on no work begins (platform/ProgramEnd.h), and
// every work of the program's windows is ended (LongWork::endAll) and
// waited for; then, with `quit`, the event loop is told to end with `code`.
// Without `quit` (tests and tools that go on) only the windows of the
// program's main window (the window over `in`) end, and no work begins
// while that window lives.
void endProgram(const QWidget* in, bool quit, int code = 0);

} // namespace work
