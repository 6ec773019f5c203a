#pragma once
// World positions in trace records, to the centimetre.

#include <cmath>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace evac {

inline nlohmann::ordered_json TracePosition(glm::vec3 p) {
  auto cm = [](float v) { return std::round(v * 100.0f) / 100.0f; };
  return {cm(p.x), cm(p.y), cm(p.z)};
}

}  // namespace evac
