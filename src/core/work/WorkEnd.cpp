#include "WorkEnd.h"

#include "LongWork.h"

#include "platform/FileBusy.h"
#include "platform/ProgramEnd.h"
#include "platform/ServerCalls.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>

namespace work {

namespace {

bool running(const EndingWork& w) { return !w.thread->isFinished(); }

// What the program's end waits for now, in the wait window's words: the
// works whose commit is out (a save the server or the file has not
// finished: on the server Stop shuts it), else those still stopping (their
// connections shut, or their statement on the file stopped).
platform::ServerCalls::Words waitWords(const std::vector<EndingWork>& works, qint64 waitedMs)
{
    QStringList saving, stopping;
    bool savingOnFile = false, stoppingOnFile = false;
    for (const EndingWork& w : works) {
        if (!running(w))
            continue;
        const bool commit = w.committing();
        QStringList& list = commit ? saving : stopping;
        if (!list.contains(w.window))
            list << w.window;
        (commit ? savingOnFile : stoppingOnFile) = w.onFile;
    }
    const QString program = Ui::programTitle();
    const qint64 seconds = waitedMs / 1000;
    platform::ServerCalls::Words words;
    if (!saving.isEmpty()) {
        words.heading =
            QStringLiteral("%1: finishing its save before %2 ends").arg(saving.join(QStringLiteral(", ")), program);
        if (savingOnFile) {
            words.title = QStringLiteral("Waiting for the data file");
            words.waited = QStringLiteral("The data file has been busy for %1 seconds: %2 is writing to it.")
                               .arg(seconds)
                               .arg(platform::worksOf(saving));
            words.tell = QStringLiteral("%1 ends once that save has finished.").arg(program);
        } else {
            words.title = QStringLiteral("Waiting for the server");
            words.waited = QStringLiteral("The server has not answered for %1 seconds.").arg(seconds);
            words.tell = QStringLiteral("%1 ends once the server has answered; press Stop to close the connection and "
                                        "end now (the server may then not keep the save).")
                             .arg(program);
            words.stop = true;
        }
        return words;
    }
    words.title = QStringLiteral("Waiting for the work to stop");
    words.heading =
        QStringLiteral("%1: stopping its work before %2 ends").arg(stopping.join(QStringLiteral(", ")), program);
    words.waited =
        (stoppingOnFile ? QStringLiteral("Its statement on the data file has been stopped")
                        : QStringLiteral("Its connections to the server have been closed"))
        + QStringLiteral("; it has not ended for %1 seconds: it is finishing a step of its own.").arg(seconds);
    words.tell = QStringLiteral("%1 ends once it has stopped. Nothing it had not saved is kept.").arg(program);
    return words;
}

} // namespace

void endWorks(std::vector<EndingWork> works)
{
    std::erase_if(works, [&](const EndingWork& w) { return !running(w); });
    if (works.empty())
        return;
    std::atomic_bool cutAll{false};
    // On the helper thread of the wait: a work's connections shut once no
    // commit of its is out (or at Stop), until every work has ended.
    const auto ended = [&] {
        for (;;) {
            bool any = false;
            for (const EndingWork& w : works) {
                if (!running(w))
                    continue;
                any = true;
                if (cutAll)
                    w.cut();
                else
                    w.cutUnlessCommitting();
            }
            if (!any)
                return;
            QThread::msleep(5);
        }
    };
    const bool onFile = std::all_of(works.cbegin(), works.cend(), [](const EndingWork& w) { return w.onFile; });
    // A wait of its own: no other call is out on it, so it is never refused.
    platform::ServerCalls calls;
    const platform::CallEnd end =
        calls.run(ended, platform::stationWaitSeconds() * 1000,
                  onFile ? platform::ServerDoing::SavingToFile : platform::ServerDoing::Saving,
                  onFile ? std::function<void()>() : [&cutAll] { cutAll = true; },
                  {{}, [&works](qint64 waitedMs) { return waitWords(works, waitedMs); }});
    Q_ASSERT(end != platform::CallEnd::Refused);
    Q_UNUSED(end);
}

void endProgram(const QWidget* in, bool quit, int code)
{
    const QWidget* main = in;
    while (main && main->parentWidget())
        main = main->parentWidget();
    // Before anything else: a window that a timer opens while the end waits
    // for the works begins none.
    platform::programEnds(quit ? nullptr : main);
    LongWork::endAll(quit ? nullptr : main);
    if (quit)
        QCoreApplication::exit(code);
}

} // namespace work
