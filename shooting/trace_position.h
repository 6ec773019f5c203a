#pragma once
// World positions in trace records, to the centimetre.

#include <cmath>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace evac {

inline nlohmann::ordered_json TracePosition(glm::vec3 p) {
  // In double: a float rounded to centimetres prints as 0.07999999821186066.
  auto cm = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
  return {cm(p.x), cm(p.y), cm(p.z)};
}

}  // namespace evac
