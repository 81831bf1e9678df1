// Live heap accounting for the benchmarks: what a window keeps is read as the
// growth of the live heap while it is made.
#pragma once

// Bytes of the C heap in use right now: every block from malloc, new and the
// standard containers, counted as the allocator holds them (with its own
// per-block overhead, so never less than was asked for).
long long LiveHeapBytes();
