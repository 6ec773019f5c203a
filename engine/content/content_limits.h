#pragma once
// What a content document may hold. The bounds are far above what hand-made and generated
// levels need, and low enough that no file can exhaust the memory or the stack of the game.
// The README's content section lists them; a document beyond one fails to load with an error
// naming its file and field.

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/services/json_reader.h"

namespace engine::content_limits {

constexpr size_t kMaxDocumentBytes = size_t{8} << 20;
// Arrays and objects inside each other in one document.
constexpr size_t kMaxJsonDepth = 100;
constexpr JsonLimits kJson{.maxBytes = kMaxDocumentBytes, .maxDepth = kMaxJsonDepth};
// Scene objects inside each other, nested templates included.
constexpr int kMaxObjectDepth = 32;
// Scene objects made by one build of a scene or a template, nested templates included.
constexpr size_t kMaxObjectsPerBuild = 50000;
// Every coordinate of a position lies within ±kWorldBound world units.
constexpr float kWorldBound = 1e5f;

inline bool WithinWorld(float coordinate) { return std::abs(coordinate) <= kWorldBound; }
// Why a coordinate that is not WithinWorld fails.
inline std::string BeyondWorldReason(float coordinate) {
  return "the coordinate " + nlohmann::json(coordinate).dump() +
         " lies beyond the world bound of " + std::to_string(static_cast<int>(kWorldBound)) +
         " units";
}

}  // namespace engine::content_limits
