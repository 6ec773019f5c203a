/*
 * Counts a pulse and records it in the engine's trace.
 */
#include "engine/services/haptics.h"

namespace engine {

void Haptics::LightImpact() {
  ++pulses_;
  engine_.GetTrace().Record("haptics", {{"pulse", "light_impact"}});
}

}  // namespace engine
