#pragma once

#include "process/heap_pages.h"

#include <malloc.h>
#include <thread>
#include <vector>

// The heaps' size (mallinfo2) while a command holds `blocks` blocks of 1,000
// bytes: taken on a thread of its own while a LargeHeapSteps lives, as a
// command's work takes its text, and freed after it.
inline std::size_t heapsWhileCommandHolds(int blocks)
{
    std::size_t during = 0;
    std::thread([blocks, &during] {
        std::vector<std::vector<char>> held(blocks);
        {
            const LargeHeapSteps steps;
            for (std::vector<char> &block : held)
                block.resize(1'000);
            during = mallinfo2().arena;
        }
        held = {};
    }).join();
    return during;
}
