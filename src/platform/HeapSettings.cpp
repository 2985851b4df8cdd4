#include "HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapSettings {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace HeapSettings
