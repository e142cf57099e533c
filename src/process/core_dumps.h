#pragma once

// Keeps the password and the text out of core files: no core file, and on
// Linux not dumpable, which also keeps other processes of the same user from
// attaching to this one (debuggers and profilers must start it themselves).
void disableCoreDumps();
