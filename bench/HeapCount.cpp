#include "bench/HeapCount.h"

#include <malloc.h>

// glibc's own count: the in-use bytes of the arena plus the blocks it mapped
// separately (large ones, such as pictures and frames). The benchmarks are single
// threaded, so the main arena is the only one.
long long LiveHeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks) + static_cast<long long>(info.hblkhd);
}
