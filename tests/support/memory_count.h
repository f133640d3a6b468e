// How much memory a piece of work takes at its peak: the settings reader's
// bounds test reads a file in a process of its own and asks this, and the
// reader's fuzz target asks it of every input.
#pragma once

#include "support/sanitizer_build.h"

#ifdef VELLOR_TEST_ASAN
// With the sanitizer's allocator, the live heap is counted through its
// hooks: every allocation of the process, the toolkit's included. What the
// allocator keeps in quarantine is no memory of the work's.

// Installs the hooks; the count runs from here for the rest of the process.
void CountHeap();
// Starts a peak afresh from the heap held now.
void RestartHeapPeak();
// The most heap held since the peak was started, beyond what was held
// then, in bytes.
long HeapPeakGrowth();
#endif

// For a process of its own, forked for the work: starts counting. With the
// sanitizer, the heap as above; otherwise the peak resident size, which a
// forked process starts at the size it was forked with. Without the
// sanitizer the process's address space is also bounded far beyond any
// bound a test sets, so that work gone wrong ends the process rather than
// taking the machine's memory.
void StartCountingMemory();
// The most memory taken since StartCountingMemory, in KiB.
long MemoryGrowthKb();
