/*
 * Keeps two lists of calls under one lock: the work's thread fills and empties them, the window's
 * thread copies one and runs the copy.
 */
#include "ServerStop.h"

#include "platform/Connection.h"

#include <QMutexLocker>

namespace work {

void ServerStop::reach(const Connection& year, const Connection* main)
{
    Calls cancels, cuts;
    for (const Connection* c : {&year, main}) {
        if (!c)
            continue;
        // An empty function is left out: invoking it in call() would throw std::bad_function_call.
        if (std::function<void()> cancel = c->serverCancel())
            cancels.push_back(std::move(cancel));
        if (std::function<void()> cut = c->serverCut())
            cuts.push_back(std::move(cut));
    }
    const QMutexLocker lock(&m_lock);
    m_cancels = std::move(cancels);
    m_cuts = std::move(cuts);
}

void ServerStop::forget()
{
    const QMutexLocker lock(&m_lock);
    m_cancels.clear();
    m_cuts.clear();
}

void ServerStop::call(Calls ServerStop::*which)
{
    Calls calls;
    {
        const QMutexLocker lock(&m_lock);
        // Copied, so forget() can clear the list while the calls run; those already copied are
        // still made.
        calls = this->*which;
    }
    for (const std::function<void()>& c : calls)
        c();
}

void ServerStop::cancel() { call(&ServerStop::m_cancels); }

void ServerStop::cut() { call(&ServerStop::m_cuts); }

} // namespace work
