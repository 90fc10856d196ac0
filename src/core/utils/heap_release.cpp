#include "core/utils/heap_release.h"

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
