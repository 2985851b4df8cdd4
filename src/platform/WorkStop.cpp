#include "WorkStop.h"

#include <QMutexLocker>

bool WorkStop::ask()
{
    const QMutexLocker lock(&m_lock);
    if (m_committing)
        return false;
    m_asked = true;
    return true;
}

bool WorkStop::commitStarts()
{
    const QMutexLocker lock(&m_lock);
    if (m_asked)
        return false;
    m_committing = true;
    return true;
}
