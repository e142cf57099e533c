// Says "start" each time it starts, starts itself again as the program does,
// then prints its arguments and the tunables it ended with, one per line.
#include "process/heap_pages.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    std::printf("start\n");
    std::fflush(stdout);
    restartWithHugePageHeap(argv);
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", argv[i]);
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("%s\n", tunables != nullptr ? tunables : "(unset)");
    return 0;
}
