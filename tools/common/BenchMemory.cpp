/*
 * Measures heap growth: the constructor takes a first reading, and megabytes() gives the growth
 * since then, or 0 after a shrink.
 */
#include "BenchMemory.h"

#include <algorithm>
#include <malloc.h>

namespace bench {

namespace {

double heapInUse()
{
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
#else
    return 0;
#endif
}

} // namespace

HeldMemory::HeldMemory() : m_start(heapInUse()) {}

double HeldMemory::megabytes() const { return std::max(0.0, heapInUse() - m_start) / (1024.0 * 1024.0); }

} // namespace bench
