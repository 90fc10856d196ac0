#include "core/utils/heap_release.h"

// Any C library header defines __GLIBC__; without one (a build without the
// precompiled header) both functions would silently do nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool releaseFreedHeap()
{
#if defined(__GLIBC__)
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}

void limitHeapArenas()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, heapArenaLimit);
#endif
}
