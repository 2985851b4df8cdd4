#include "WorkStop.h"

#include <QMutexLocker>

bool WorkStop::ask()
{
    const QMutexLocker lock(&m_lock);
    if (m_committing) {
        m_kept = m_inParts;
        return m_inParts;
    }
    m_asked = true;
    return true;
}

bool WorkStop::commitStarts()
{
    const QMutexLocker lock(&m_lock);
    if (m_asked)
        return false;
    m_committing = true;
    m_commitOut = true;
    return true;
}

void WorkStop::commitEnded()
{
    const QMutexLocker lock(&m_lock);
    m_commitOut = false;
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
