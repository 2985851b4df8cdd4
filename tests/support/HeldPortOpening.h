#pragma once
// The next opening of an indicator's port held on the port's thread until
// the test lets it go on: `arrived` is released as the opening begins, and
// the opening waits (up to ten seconds) for `goOn`. Openings after it are
// not held. The observer goes with this object.
#include "weighbridge/serial/WeightReader.h"

#include <atomic>
#include <chrono>
#include <semaphore>

namespace qotest {

struct HeldPortOpening {
    std::binary_semaphore arrived{0}, goOn{0};
    std::atomic_bool holdNext{true};

    HeldPortOpening()
    {
        WeightReader::setOpeningObserver([this](const QString&) {
            if (!holdNext.exchange(false))
                return;
            arrived.release();
            goOn.try_acquire_for(std::chrono::seconds(10));
        });
    }
    ~HeldPortOpening() { WeightReader::setOpeningObserver({}); }
    HeldPortOpening(const HeldPortOpening&) = delete;
    HeldPortOpening& operator=(const HeldPortOpening&) = delete;
};

} // namespace qotest
