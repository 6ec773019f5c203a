#pragma once
// A picture of a headless run: draws the engine's current state once, at the canvas size, in a
// hidden window's GL context, and writes it as PNG. With SDL's offscreen video driver no display
// is needed. The simulation is not stepped.

#include <filesystem>

namespace engine {

class Engine;

// 0 when the file was written; 1 when no GL context could be made or the file not written (the
// reason is in the engine's error log).
int CaptureFrame(Engine& engine, const std::filesystem::path& file);

}  // namespace engine
