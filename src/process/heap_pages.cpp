#include "process/heap_pages.h"

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char *tunable = "glibc.malloc.hugetlb";

} // namespace

std::optional<std::string> tunablesWithHugePageHeap(const char *current)
{
    if (current == nullptr || *current == '\0')
        return std::string(tunable) + "=1";
    if (std::strstr(current, tunable) != nullptr)
        return std::nullopt;
    // Tunables are separated by colons.
    return std::string(current) + ":" + tunable + "=1";
}

void restartWithHugePageHeap(char **argv)
{
    const char *current = std::getenv("GLIBC_TUNABLES");
    const std::optional<std::string> tunables = tunablesWithHugePageHeap(current);
    if (!tunables)
        return;
    const std::optional<std::string> before =
        current != nullptr ? std::optional<std::string>(current) : std::nullopt;
    if (setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started again: run on, and let children start as this process did.
    if (before)
        setenv("GLIBC_TUNABLES", before->c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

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
