#include "FrameAssembler.h"

void FrameAssembler::setInputLength(qsizetype inputLength)
{
    m_length = inputLength > 0 ? inputLength : LongestFrame;
}

void FrameAssembler::reset()
{
    m_partial.clear();
    m_known = false;
}

void FrameAssembler::complete(QList<QByteArray>& out)
{
    out << m_partial;
    m_partial.clear();
    // What follows a frame cut at the input length has no known start.
    m_known = false;
}

QList<QByteArray> FrameAssembler::feed(const QByteArray& bytes)
{
    QList<QByteArray> out;
    for (const char c : bytes) {
        if (c == Stx) {
            m_partial = QByteArray(1, Stx);
            m_known = true;
        } else if (isEndMark(c)) {
            if (m_known && !m_partial.isEmpty()) {
                m_partial += c;
                out << m_partial;
            }
            m_partial.clear();
            m_known = true; // the next byte starts a frame
            continue;
        } else if (m_known) {
            m_partial += c;
        } else {
            continue; // no known start: noise
        }
        if (m_partial.size() >= m_length)
            complete(out);
    }
    return out;
}
