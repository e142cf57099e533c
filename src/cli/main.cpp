#include "app/core_dumps.h"
#include "cli/line_report.h"
#include "cli/options.h"
#include "cli/run.h"

#include <QCoreApplication>

#include <cstdio>

using namespace quantum::cli;

int main(int argc, char **argv)
{
    disableCoreDumps(); // before the first secret can reach memory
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
