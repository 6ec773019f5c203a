#pragma once
// A request to show a floating text near a point of the scene.

#include <glm/glm.hpp>
#include <string>
#include <utility>

namespace evac {

struct CnavasTextObject {
  CnavasTextObject() = default;
  CnavasTextObject(glm::vec3 _position, std::string _str)
      : position(_position), str(std::move(_str)) {}

  glm::vec3 position{0.0f};  // world position where the text appears
  std::string str;           // the text; empty when there is none

  bool operator==(const CnavasTextObject&) const = default;
};

}  // namespace evac
