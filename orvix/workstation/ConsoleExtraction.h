#pragma once
// Orvix run with arguments: the reading a command line asks for, done from the
// console it was started from, without a window.
#include "CommandLineRequest.h"

// Runs the console extraction for a request with arguments and gives the
// process's exit code: 0 after a successful reading, non-zero otherwise.
int RunConsoleExtraction(const CommandLineRequest& request);
