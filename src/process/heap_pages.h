#pragma once

// A command's work allocates its text and frees what it no longer needs as
// it goes, and every page it takes from the system costs a fault the first
// time it is written. While a LargeHeapSteps lives (a command's work) the heap
// grows 64 MB at a time and keeps as much free at its top, so that memory the
// work freed serves its next allocations instead of going back and coming
// again; at other times the heap keeps little free at its top, so that what a
// command no longer needs goes back to the system.
class LargeHeapSteps {
public:
    LargeHeapSteps();
    ~LargeHeapSteps();
    LargeHeapSteps(const LargeHeapSteps &) = delete;
    LargeHeapSteps &operator=(const LargeHeapSteps &) = delete;
};

// Heaps keep little free at their top (128 KB), and glibc's thresholds of
// trimming stay where they start instead of rising with the largest block
// freed. Call it first in main.
void keepHeapTopsSmall();

// Every thread allocates from the main heap. malloc_trim gives back the top of
// the main heap but leaves the top of a thread's own heap alone, so the memory
// of a command's work done on a thread of its own would stay with the process
// after the command. Call it first in main, before a thread starts.
void allocateFromOneHeap();
