#include "process/core_dumps.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

void disableCoreDumps()
{
#ifdef Q_OS_UNIX
    // The hard limit too, so that nothing in the process can raise it again.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
#endif
#ifdef Q_OS_LINUX
    // Also stops the dumps that a core pattern pipes to a program, which may
    // not heed the limit above.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}
