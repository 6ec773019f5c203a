/*
 * Prints the message first, because abort does not return, then ends the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

namespace evac::fuzz {

void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

}  // namespace evac::fuzz
