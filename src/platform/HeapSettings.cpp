/*
 * Sets two glibc allocator options for the whole process; without glibc it does nothing.
 */
#include "HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapSettings {

void setUp()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MXFAST, 0);
#endif
}

} // namespace HeapSettings
