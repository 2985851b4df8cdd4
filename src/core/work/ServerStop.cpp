#include "ServerStop.h"

#include <QMutexLocker>

#include <utility>

namespace work {

void ServerStop::set(std::function<void()> cancel, std::function<void()> cut)
{
    const QMutexLocker lock(&m_lock);
    m_cancel = std::move(cancel);
    m_cut = std::move(cut);
}

void ServerStop::call(std::function<void()> ServerStop::*which)
{
    std::function<void()> call;
    {
        const QMutexLocker lock(&m_lock);
        call = this->*which;
    }
    if (call)
        call();
}

void ServerStop::cancel() { call(&ServerStop::m_cancel); }

void ServerStop::cut() { call(&ServerStop::m_cut); }

} // namespace work
