/*
 * Turns the "physics" JSON section into a PhysicsSettings value and answers questions about
 * layers. Parsing starts from the defaults and overwrites only what the section names, reading
 * layer names first so that the ignore lists can refer to them. A malformed member throws
 * PhysicsSettingsError with its path, so a caller receives either complete settings or none. Layer
 * pairs are held as one bit mask per layer, and SetCollides writes both directions to keep them
 * symmetric.
 */
#include "engine/physics/physics_settings.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/services/json_reader.h"

namespace engine {

namespace {

// Prefixes the member's path: a bad second gravity component reads "physics.gravity[1]: expected a
// finite number". Being noreturn, it can end ReadLayerRef without a return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw PhysicsSettingsError("physics." + where + ": " + what);
}

// Takes long long so that a large JSON integer is tested before it is narrowed: 4294967296 cut to
// 32 bits would pass as layer 0.
bool ValidLayer(long long layer) { return layer >= 0 && layer < kLayerCount; }

// A layer given by name or by index.
int ReadLayerRef(const PhysicsSettings& settings, const nlohmann::json& value,
                 const std::string& where) {
  if (value.is_number_integer()) {
    const auto index = value.get<long long>();
    if (!ValidLayer(index)) Fail(where, "layer " + std::to_string(index) + " is not in 0-31");
    return static_cast<int>(index);
  }
  // A string is looked up as a name only, so "8" does not mean layer 8 unless a layer has that
  // name.
  if (value.is_string()) {
    const auto name = value.get<std::string>();
    if (auto index = settings.LayerIndex(name)) return *index;
    Fail(where, "unknown layer \"" + name + "\"");
  }
  Fail(where, "expected a layer name or index");
}

void ReadGravity(PhysicsSettings& settings, const nlohmann::json& value) {
  if (!value.is_array() || value.size() != 3) Fail("gravity", "expected an array of 3 numbers");
  for (size_t i = 0; i < 3; ++i) {
    const std::optional<float> number = FloatOf(value[i]);
    if (!number) Fail("gravity[" + std::to_string(i) + "]", "expected a finite number");
    settings.gravity[static_cast<int>(i)] = *number;
  }
}

void ReadLayers(PhysicsSettings& settings, const nlohmann::json& value) {
  if (!value.is_object()) Fail("layers", "expected an object of index -> name");
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    const std::string where = "layers." + key;
    int index = -1;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    // The end test rejects trailing characters such as "8x", which from_chars would otherwise read
    // as 8. "-1" parses but fails the range test.
    if (error != std::errc() || end != key.data() + key.size() || !ValidLayer(index)) {
      Fail(where, "a layer index must be a whole number in 0-31");
    }
    if (!it.value().is_string() || it.value().get<std::string>().empty()) {
      Fail(where, "expected a non-empty name");
    }
    settings.layerNames[static_cast<size_t>(index)] = it.value().get<std::string>();
  }
  // Runs once all names are stored, so the order of the keys does not matter. The preset "Default"
  // counts too: another layer can take that name only if layer 0 is renamed.
  for (int a = 0; a < kLayerCount; ++a) {
    for (int b = a + 1; b < kLayerCount; ++b) {
      const auto& name = settings.layerNames[static_cast<size_t>(a)];
      if (!name.empty() && name == settings.layerNames[static_cast<size_t>(b)]) {
        Fail("layers", "the name \"" + name + "\" is given to layers " + std::to_string(a) +
                           " and " + std::to_string(b));
      }
    }
  }
}

void ReadIgnore(PhysicsSettings& settings, const nlohmann::json& value) {
  if (!value.is_array()) Fail("ignore", "expected an array of layer pairs");
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string where = "ignore[" + std::to_string(i) + "]";
    const auto& pair = value[i];
    if (!pair.is_array() || pair.size() < 2 || pair.size() > 3) {
      Fail(where, "expected a pair of layers, and optionally why they never touch");
    }
    // The reason is checked for type but not stored; it serves readers of the document.
    if (pair.size() == 3 && !pair[2].is_string())
      Fail(where + "[2]", "expected the reason as text");
    // Both entries may name the same layer, which stops that layer from colliding with itself.
    settings.SetCollides(ReadLayerRef(settings, pair[0], where + "[0]"),
                         ReadLayerRef(settings, pair[1], where + "[1]"), false);
  }
}

void ReadRaycastIgnore(PhysicsSettings& settings, const nlohmann::json& value) {
  if (!value.is_array()) Fail("raycastIgnore", "expected an array of layers");
  for (size_t i = 0; i < value.size(); ++i) {
    const int layer = ReadLayerRef(settings, value[i], "raycastIgnore[" + std::to_string(i) + "]");
    // Removes one layer from a mask that starts with all bits set: taking out layer 2 alone leaves
    // 0xFFFFFFFB.
    settings.defaultRaycastMask &= ~LayerBit(layer);
  }
}

}  // namespace

// Every layer pair collides until SetCollides turns it off, and only layer 0 starts with a name.
PhysicsSettings::PhysicsSettings() {
  layerNames[0] = "Default";
  collisionMasks.fill(kAllLayers);
}

bool PhysicsSettings::Collides(int a, int b) const {
  // An invalid layer collides with nothing here, whereas SetCollides throws for it. The test also
  // keeps the array index and the bit shift in range.
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (collisionMasks[static_cast<size_t>(a)] & LayerBit(b)) != 0;
}

void PhysicsSettings::SetCollides(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    throw std::out_of_range("a layer must be in 0-31");
  }
  // Writes one direction, so it is called twice. Switching off layers 8 and 9 clears bit 9 in mask
  // 8 and bit 8 in mask 9; for a layer paired with itself the second call changes nothing.
  auto set = [&](int from, int to) {
    auto& mask = collisionMasks[static_cast<size_t>(from)];
    mask = collide ? (mask | LayerBit(to)) : (mask & ~LayerBit(to));
  };
  set(a, b);
  set(b, a);
}

std::optional<int> PhysicsSettings::LayerIndex(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return std::nullopt;
  for (int i = 0; i < kLayerCount; ++i) {
    if (layerNames[static_cast<size_t>(i)] == name) return i;
  }
  return std::nullopt;
}

// Layers 8 and 9 together give 0x300. Repeated names change nothing, and an empty list gives 0.
uint32_t PhysicsSettings::Mask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    auto index = LayerIndex(name);
    if (!index) throw PhysicsSettingsError("unknown layer \"" + std::string(name) + "\"");
    mask |= LayerBit(*index);
  }
  return mask;
}

PhysicsSettings ParsePhysicsSettings(const nlohmann::json& section) {
  if (!section.is_object()) throw PhysicsSettingsError("physics: expected an object");
  PhysicsSettings settings;
  // Layers first: the other members may name them.
  if (auto it = section.find("layers"); it != section.end()) ReadLayers(settings, *it);
  for (auto it = section.begin(); it != section.end(); ++it) {
    const std::string& key = it.key();
    if (key == "layers") continue;
    if (key == "gravity") {
      ReadGravity(settings, *it);
    } else if (key == "queriesHitTriggers") {
      if (!it->is_boolean()) Fail(key, "expected true or false");
      settings.queriesHitTriggers = it->get<bool>();
    } else if (key == "ignore") {
      ReadIgnore(settings, *it);
    } else if (key == "raycastIgnore") {
      ReadRaycastIgnore(settings, *it);
    } else {
      // Rejecting unknown members makes a misspelled key an error instead of a setting that
      // silently keeps its default.
      Fail(key, "unknown member");
    }
  }
  return settings;
}

PhysicsSettings PhysicsSettingsFromProject(const nlohmann::json& project) {
  if (!project.is_object()) throw PhysicsSettingsError("the project document must be an object");
  auto it = project.find("physics");
  // Only an absent section means defaults; one that is present but null reaches
  // ParsePhysicsSettings and throws.
  return it == project.end() ? PhysicsSettings() : ParsePhysicsSettings(*it);
}

}  // namespace engine
