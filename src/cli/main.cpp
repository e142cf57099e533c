#include "process/core_dumps.h"
#include "cli/line_report.h"
#include "cli/options.h"
#include "cli/run.h"

#include <QCoreApplication>

#include <malloc.h>

#include <cstdio>

using namespace quantum::cli;

int main(int argc, char **argv)
{
    disableCoreDumps(); // before the first secret can reach memory
    // Every piece of a large text allocates about as much as the last one
    // freed. Kept by the heap, that memory is used again at once; given back
    // to the system, each piece would fault it in again, a page at a time,
    // which cost a third of the time. The memory held stays that of the
    // pieces in flight.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    QCoreApplication app(argc, argv);
    const ParsedArguments parsed = parseArguments(app.arguments().mid(1));
    if (std::holds_alternative<ShowHelp>(parsed)) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return allProcessed;
    }
    if (std::holds_alternative<ShowVersion>(parsed)) {
        std::puts("quantum-encryption-cli " QUANTUM_VERSION);
        return allProcessed;
    }
    if (const auto *error = std::get_if<UsageError>(&parsed)) {
        tell(stderr, error->message);
        return cannotRun;
    }
    return run(std::get<Options>(parsed));
}
