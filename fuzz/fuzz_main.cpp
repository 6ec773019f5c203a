// One libFuzzer executable per harness: EVAC_FUZZ_TARGET names the harness function.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return evac::fuzz::EVAC_FUZZ_TARGET(data, size);
}
