#pragma once

// Hands the heap memory the program has freed back to the system. glibc
// keeps freed blocks in its arenas for reuse, so what start-up parsed and
// dropped stays resident; elsewhere the allocator returns memory itself and
// this does nothing. Costs a walk over the heap: call it off the hot path.
// True when pages went back.
bool releaseFreedHeap();

// The most malloc arenas the threads share. glibc otherwise gives each busy
// thread an arena of its own (up to eight per core: the scene graph's render
// thread, the software rasteriser's workers, the network and image threads),
// and what one arena holds freed is never handed to a thread of another. On a
// busy organization those arenas grew apart by megabytes a minute while the
// main one kept more than enough freed memory for all of them.
constexpr int heapArenaLimit = 2;

// Caps the arenas at heapArenaLimit. Call it first in main, before any
// thread starts: a thread keeps the arena it was given.
void limitHeapArenas();
