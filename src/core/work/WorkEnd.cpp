#include "WorkEnd.h"

#include "platform/FileBusy.h"
#include "platform/ServerCalls.h"
#include "platform/Ui.h"

#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace work {

void endWorks(std::vector<EndingWork> works)
{
    const auto running = [](const EndingWork& w) { return !w.thread->isFinished(); };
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
                if (cutAll || !w.committing())
                    w.cut();
            }
            if (!any)
                return;
            QThread::msleep(5);
        }
    };
    QStringList windows;
    for (const EndingWork& w : works)
        if (!windows.contains(w.window))
            windows << w.window;
    const bool onFile = works.front().onFile;
    platform::ServerCalls calls;
    calls.setWords(QStringLiteral("%1: finishing its save before %2 ends")
                       .arg(windows.join(QStringLiteral(", ")), Ui::programTitle()),
                   onFile ? QStringLiteral("%1 ends once that save has finished.").arg(Ui::programTitle())
                          : QStringLiteral("%1 ends once the server has answered; press Stop to close the connection "
                                           "and end now (the server may then not keep the save).")
                                .arg(Ui::programTitle()));
    if (onFile)
        calls.setFileHolder([windows] { return platform::worksOf(windows); });
    calls.run(
        ended, platform::stationWaitSeconds() * 1000,
        onFile ? platform::ServerDoing::SavingToFile : platform::ServerDoing::Saving,
        onFile ? std::function<void()>() : [&cutAll] { cutAll = true; });
}

} // namespace work
