#pragma once
#include "main/options.h"

namespace evac {

// Runs the game as the options say and returns the process exit code.
int Run(const Options& options);

}  // namespace evac
