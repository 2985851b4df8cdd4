/*
 * Holds the state by which a work's thread and the threads stopping it agree, behind one mutex.
 * ask() and commitStarts() exclude each other: whichever takes the lock first decides whether the
 * work stops or commits. The connections' callbacks are copied out under the lock and run after it
 * is released, so one that comes back into this object does not deadlock on the non-recursive
 * mutex.
 */
#include "WorkStop.h"

#include <QMutexLocker>

#include <algorithm>

bool WorkStop::ask()
{
    const QMutexLocker lock(&m_lock);
    if (m_committing) {
        // For a work in one commit this stores false and refuses; for a work in parts the stop is
        // noted and accepted, and commitEnded() turns it into m_asked.
        m_kept = m_inParts;
        return m_inParts;
    }
    m_asked = true;
    return true;
}

bool WorkStop::commitStarts()
{
    const QMutexLocker lock(&m_lock);
    if (m_asked || m_cut)
        return false;
    m_committing = true;
    m_commitOut = true;
    return true;
}

void WorkStop::commitEnded()
{
    const QMutexLocker lock(&m_lock);
    m_commitOut = false;
    // A work not in parts keeps m_committing set after its commit, so a later ask() is still
    // refused, while m_commitOut is already false.
    if (!m_inParts)
        return;
    m_committing = false;
    if (m_kept)
        m_asked = true;
    m_kept = false;
}

void WorkStop::commitInParts()
{
    const QMutexLocker lock(&m_lock);
    m_inParts = true;
}

bool WorkStop::committing() const
{
    const QMutexLocker lock(&m_lock);
    return m_committing;
}

void WorkStop::reach(const void* key, std::function<void()> cancel, std::function<void()> cut)
{
    bool cutNow = false;
    {
        const QMutexLocker lock(&m_lock);
        std::erase_if(m_reach, [key](const Reached& r) { return r.key == key; });
        m_reach.push_back({key, std::move(cancel), cut});
        // Read under the same lock as the insertion: either cut() finds this entry in the list, or
        // the flag it set is seen here.
        cutNow = m_cut;
    }
    if (cutNow && cut)
        cut();
}

void WorkStop::forget(const void* key)
{
    const QMutexLocker lock(&m_lock);
    std::erase_if(m_reach, [key](const Reached& r) { return r.key == key; });
}

namespace {
// The calls a stop makes on its connections, made outside its lock: each
// returns at once.
void callEach(const std::vector<std::function<void()>>& calls)
{
    for (const std::function<void()>& c : calls)
        if (c)
            c();
}
} // namespace

std::vector<std::function<void()>> WorkStop::callsLocked(std::function<void()> Reached::*which) const
{
    std::vector<std::function<void()>> calls;
    for (const Reached& r : m_reach)
        calls.push_back(r.*which);
    return calls;
}

void WorkStop::cancelOnServer()
{
    std::vector<std::function<void()>> calls;
    {
        const QMutexLocker lock(&m_lock);
        calls = callsLocked(&Reached::cancel);
    }
    callEach(calls);
}

void WorkStop::cut()
{
    std::vector<std::function<void()>> calls;
    {
        const QMutexLocker lock(&m_lock);
        m_cut = true;
        calls = callsLocked(&Reached::cut);
    }
    callEach(calls);
}

bool WorkStop::cutUnlessCommitting()
{
    std::vector<std::function<void()>> calls;
    {
        const QMutexLocker lock(&m_lock);
        // m_commitOut is tested, not m_committing, which stays set after a single commit and would
        // refuse the cut for good.
        if (m_commitOut)
            return false;
        // Decided under the lock a commit's start takes: from here on none
        // begins, and the work's statements are refused.
        m_cut = true;
        m_asked = true;
        calls = callsLocked(&Reached::cut);
    }
    callEach(calls);
    return true;
}

int WorkStop::reached() const
{
    const QMutexLocker lock(&m_lock);
    return int(m_reach.size());
}
