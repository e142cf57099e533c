#pragma once

#include "cli/options.h"

namespace quantum::cli {

// Exit statuses.
enum ExitStatus : int {
    allProcessed = 0,
    someLinesLeft = 1,
    cannotRun = 2, // a wrong command line, a password refused, input that cannot be read
};

// Runs the command: reads the inputs, writes the output, tells on standard
// error what the user must know. Returns the exit status.
int run(const Options &options);

} // namespace quantum::cli
