#pragma once
// Start-up of the game on an engine: the engine's modules, the game's component types, and a
// check of the level descriptions, all before the first frame. Broken content throws
// engine::ContentError naming the file and the field; nothing has been saved by then.

#include <filesystem>

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace evac {

// Every game folder's component types.
void RegisterGameComponents(engine::ComponentRegistry& registry);

void BootGame(engine::Engine& engine, const std::filesystem::path& contentDir);

// The main scene holds the entry component that starts the game: without it a run would show
// nothing and never end. Throws engine::ContentError naming the main scene's file. (Tests that
// compose the game by hand boot content without it.)
void RequireEntryPoint(engine::Engine& engine);

}  // namespace evac
