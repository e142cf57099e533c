#include "process/heap_pages.h"

#include <cstdlib> // says whether this is glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

// M_TOP_PAD is what a heap grows by beyond the need of the moment and what
// it keeps free at its top (glibc's default 128 KB); setting it also fixes
// the thresholds.
void keepHeapTopsSmall()
{
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, 128 << 10);
#endif
}

void allocateFromOneHeap()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

LargeHeapSteps::LargeHeapSteps()
{
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, 64 << 20);
#endif
}

LargeHeapSteps::~LargeHeapSteps()
{
    keepHeapTopsSmall();
}
