#pragma once
// A year's rows freed off the window's thread (a copy let go apart, or by
// the work that used it) go a part at a time, with a short pause between
// the parts. The rows were made on the window's thread, so each freed block
// goes back to the heap that thread takes its own memory from, under that
// heap's lock: freed in one go, the lock passed from block to block for
// a second or more and the window's thread, wanting it for any small
// allocation of its own, waited the whole time.
#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <iterator>
#include <thread>

namespace grid_memory {

inline bool offTheWindowsThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() != app->thread();
}

// Frees the rows of a container (QList, std::deque, std::vector) from its
// end, `part` rows at a time, pausing 2 ms after each millisecond of
// freeing; on the window's thread it leaves them to the container's own end.
template <class Rows>
void freeInParts(Rows& rows, long long part = 256)
{
    if (!offTheWindowsThread())
        return;
    using Clock = std::chrono::steady_clock;
    auto since = Clock::now();
    while (static_cast<long long>(rows.size()) > part) {
        rows.erase(std::prev(rows.end(), static_cast<std::ptrdiff_t>(part)), rows.end());
        if (Clock::now() - since >= std::chrono::milliseconds(1)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            since = Clock::now();
        }
    }
}

} // namespace grid_memory
