#include "ServerCalls.h"

#include "AppEnv.h"

#include <QScopedValueRollback>

#include <chrono>

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;

// How long each side looks for the other before it sleeps: most calls are
// answered within a fraction of a millisecond, and a save's calls follow
// one another as closely. Waking a sleeping thread costs more than that on
// a busy machine. While it looks, a side gives its processor to any other
// thread that wants it (the server's own process, on a machine that is
// both): looking with the processor held made every call several times
// slower on a loaded machine.
constexpr auto kCallerLooks = std::chrono::microseconds(1000);
constexpr auto kHelperLooks = std::chrono::microseconds(200);

// Looks at `ready` until it answers true or the time is up.
template <class Ready> bool lookFor(Ready ready, Clock::duration forTime)
{
    const auto until = Clock::now() + forTime;
    for (int i = 0;; ++i) {
        if (ready())
            return true;
        std::this_thread::yield();
        if ((i & 7) == 7 && Clock::now() >= until)
            return false;
    }
}
} // namespace

ServerCalls::~ServerCalls()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_wake.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void ServerCalls::serve()
{
    for (;;) {
        if (!lookFor([this] { return m_call.load(std::memory_order_acquire) != nullptr; }, kHelperLooks)) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_helperSleeps = true;
            m_wake.wait(lock, [this] { return m_quit || m_call.load(std::memory_order_acquire); });
            m_helperSleeps = false;
            if (!m_call.load(std::memory_order_acquire))
                return; // quit, no call out
        }
        const std::function<void()>* call = m_call.load(std::memory_order_acquire);
        (*call)();
        m_call.store(nullptr, std::memory_order_relaxed);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done.store(true, std::memory_order_release);
        if (m_onEnd)
            m_onEnd();
        if (m_callerSleeps)
            m_wake.notify_all();
    }
}

CallEnd ServerCalls::run(const std::function<void()>& call, int quietMs, ServerDoing doing,
                         const std::function<void()>& stop, Telling telling)
{
    // A call asked while one is out (by an event the wait window lets
    // through) would take the helper's hand-over from under the call out,
    // and its wait window the call out's end: it is refused before it
    // touches anything.
    if (m_out.exchange(true, std::memory_order_acq_rel))
        return CallEnd::Refused;
    m_telling = std::move(telling);
    const bool stopped = handOver(call, quietMs, doing, stop);
    m_telling = {};
    m_out.store(false, std::memory_order_release);
    return stopped ? CallEnd::Stopped : CallEnd::Ended;
}

bool ServerCalls::handOver(const std::function<void()>& call, int quietMs, ServerDoing doing,
                           const std::function<void()>& stop)
{
    const auto start = Clock::now();
    m_done.store(false, std::memory_order_relaxed);
    m_call.store(&call, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { serve(); });
        else if (m_helperSleeps)
            m_wake.notify_all();
    }
    if (lookFor([this] { return m_done.load(std::memory_order_acquire); }, kCallerLooks))
        return false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_callerSleeps = true;
        const bool done = m_wake.wait_until(lock, start + std::chrono::milliseconds(quietMs),
                                            [this] { return m_done.load(std::memory_order_acquire); });
        m_callerSleeps = false;
        if (done)
            return false;
    }
    bool stopped = false;
    {
        const QScopedValueRollback<bool> waiting(m_waiting, true);
        const qint64 waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        const WaitEnd end = waitWithWindow(*this, doing, waited, stop);
        stopped = end == WaitEnd::Stopped;
        if (end == WaitEnd::Quitting && !ended() && stop) {
            // No event is handled any more: the call is stopped rather than
            // waited for, so that the program ends now.
            stop();
            stopped = true;
        }
    }
    // The window closes only once the call has ended; should its loop have
    // ended early (the program quitting, or no windows), the rest of the
    // call is awaited here.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_callerSleeps = true;
    m_wake.wait(lock, [this] { return m_done.load(std::memory_order_acquire); });
    m_callerSleeps = false;
    return stopped;
}

int stationWaitSeconds()
{
    const int wait = AppEnv::registry()->value(QStringLiteral("Server/ConnectTimeout"), 5).toInt();
    return wait > 0 ? wait : 5;
}

bool ServerCalls::ended() { return m_done.load(std::memory_order_acquire); }

void ServerCalls::onEnd(std::function<void()> wake)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onEnd = std::move(wake);
}

} // namespace platform
