#pragma once

// Hands the heap memory the program has freed back to the system. glibc
// keeps freed blocks in its arenas for reuse, so what start-up parsed and
// dropped stays resident; elsewhere the allocator returns memory itself and
// this does nothing. Costs a walk over the heap: call it off the hot path.
// True when pages went back.
bool releaseFreedHeap();
