#pragma once
// The engine's module systems, created once at boot in the order written in CreateSystems.
// That order is the order they step in within each phase (input is polled before the event
// system reads it, for one); shut-down tears them down in reverse.

namespace engine {

class Engine;

// Call once, right after the engine is made and before anything asks for a system.
void CreateSystems(Engine& engine);

}  // namespace engine
