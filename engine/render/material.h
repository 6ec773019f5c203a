#pragma once
// How a surface looks: a shared asset that many renderers point to. Changing a material changes
// every renderer that uses it; to change one renderer, give it another material.

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class MaterialPattern {
  None,
  Checker,  // squares of baseColour and patternColour, patternScale world units wide
  Stripes,  // stripes across world X
};

std::optional<MaterialPattern> ParseMaterialPattern(std::string_view name);

struct Material {
  std::string name;
  glm::vec4 baseColour{1.0f};  // RGBA; alpha below 1 draws it blended
  glm::vec3 emissive{0.0f};    // added after lighting
  bool unlit = false;          // baseColour as it is, with no lighting
  MaterialPattern pattern = MaterialPattern::None;
  glm::vec4 patternColour{0.0f, 0.0f, 0.0f, 1.0f};
  float patternScale = 1.0f;

  bool IsTransparent() const { return baseColour.w < 1.0f; }

  // From a JSON object such as {"baseColour": [0.8, 0.2, 0.2, 1], "unlit": false,
  // "emissive": [0, 0, 0], "pattern": "Checker", "patternColour": [...], "patternScale": 2}.
  // Every field is optional; colours take 3 or 4 numbers in 0..1. Errors throw
  // std::invalid_argument as "source: field: what".
  static std::shared_ptr<Material> Load(const nlohmann::json& document, std::string_view source);
};

}  // namespace engine
