/*
 * Calls the given question only when no answer is kept or the kept one has reached its age limit.
 */
#include "KeptAnswer.h"

#include <QDeadlineTimer>

KeptAnswer::KeptAnswer(Ask ask, qint64 keepMs, Clock clock)
    : m_ask(std::move(ask)), m_keepMs(keepMs), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDeadlineTimer::current().deadline(); };
}

bool KeptAnswer::value()
{
    const qint64 now = m_clock();
    if (!m_known || now - m_askedAt >= m_keepMs) {
        m_value = m_ask();
        // The age counts from before the question was asked, so a slow question uses up part of
        // its own keeping time.
        m_askedAt = now;
        m_known = true;
    }
    return m_value;
}
