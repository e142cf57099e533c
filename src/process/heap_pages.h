#pragma once

#include <optional>
#include <string>

// The first whole-text command of a process spends most of its time in the
// faults of the 4 KB pages its text touches for the first time. glibc backs
// its heap with transparent huge pages when the tunable glibc.malloc.hugetlb=1
// is set, and tunables are read only when a program starts: so the program
// starts itself again, once, with the tunable added.

// The GLIBC_TUNABLES value with the huge-page heap added to `current` (which
// may be null), or nothing when `current` already says how the heap's pages
// should be, so that a user's own choice (hugetlb=0, as under valgrind) stands.
std::optional<std::string> tunablesWithHugePageHeap(const char *current);

// Starts this program again with the huge-page heap when it lacks it. Call it
// first thing in main, before any secret is in memory; it returns only when
// the heap already has its setting or the program cannot be started again,
// and then the program runs on as it is.
void restartWithHugePageHeap(char **argv);

// Whole-text commands run on threads of their own, and glibc grows a thread's
// heap a little at a time: the kernel then backs it with 4 KB pages, each
// faulted in alone, and a command spent most of its time there. Grown 64 MB at
// a time, the heaps get huge pages as the main one does, and the main heap
// grows in a few system calls instead of one every 2 MB. But a heap also keeps
// as much free memory at its top as it grows by, and malloc_trim leaves the
// tops of thread heaps alone: so the heaps grow in large steps only while a
// LargeHeapSteps lives (a command's work), and keep little free at their top
// otherwise, so that what a command no longer needs goes back to the system.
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

// Every thread allocates from the main heap. A heap of a thread's own, once
// trimmed, grows back only by what each allocation needs, and memory added a
// few pages at a time never gets huge pages: the next command whose text
// landed there took a fault for every 4 KB it wrote, several times the time
// of its work. The main heap grows by LargeHeapSteps' steps each time. Call
// it first in main, before a thread starts.
void allocateFromOneHeap();
