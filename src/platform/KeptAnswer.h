#pragma once
// A yes/no answer that is costly to find out, asked once and kept for a
// while: asked again within keepMs, the kept answer is given.
#include <QtGlobal>

#include <functional>

class KeptAnswer {
public:
    using Ask = std::function<bool()>;
    using Clock = std::function<qint64()>; // milliseconds, never going back

    explicit KeptAnswer(Ask ask, qint64 keepMs, Clock clock = {});

    bool value();
    // The next value() asks again.
    void forget() { m_known = false; }

private:
    Ask m_ask;
    qint64 m_keepMs;
    Clock m_clock;
    bool m_known = false;
    bool m_value = false;
    qint64 m_askedAt = 0;
};
