#pragma once
// Project-wide physics settings: gravity, the 32 layers with their names, which layer pairs
// collide, and whether queries see trigger volumes.
//
// They come from the "physics" section of content/project.json:
//
//   "physics": {
//     "gravity": [0, -9.81, 0],          // world units per second squared
//     "queriesHitTriggers": false,       // rays and overlaps see trigger volumes
//     "layers": { "8": "Zombie", "9": "Civilian" },   // index (0-31) -> unique name
//     "ignore": [["Zombie", "Zombie", "why"]],  // layer pairs that never touch (names or
//                                        // indices), each with an optional reason
//     "raycastIgnore": ["IgnoreRaycast"] // layers that rays leave out unless asked for
//   }
//
// Every member is optional; a missing one keeps the default below. Layer 0 is "Default" unless
// named otherwise.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// The bit of one layer in a layer mask.
constexpr uint32_t LayerBit(int layer) { return 1u << static_cast<uint32_t>(layer); }

// A bad "physics" section; the message names the member.
class PhysicsSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PhysicsSettings {
  PhysicsSettings();

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = false;
  // Rays that name no layer mask use this one.
  uint32_t defaultRaycastMask = kAllLayers;
  std::array<std::string, kLayerCount> layerNames;
  // Bit j of collisionMasks[i] is set when layers i and j collide. Kept symmetric.
  std::array<uint32_t, kLayerCount> collisionMasks;

  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collide);

  // The layer with that name, if any.
  std::optional<int> LayerIndex(std::string_view name) const;
  // The mask of the named layers; throws PhysicsSettingsError for an unknown name.
  uint32_t Mask(std::initializer_list<std::string_view> names) const;
};

// Reads the "physics" section; throws PhysicsSettingsError naming the bad member.
PhysicsSettings ParsePhysicsSettings(const nlohmann::json& section);
// Reads the "physics" section of a whole project document (defaults when it has none).
PhysicsSettings PhysicsSettingsFromProject(const nlohmann::json& project);

}  // namespace engine
