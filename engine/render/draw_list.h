#pragma once
// Everything a frame draws, gathered from the live scenes without any graphics API: the main
// camera's matrices, the light, one item per mesh or figure part, and the particles as sprites.
// The OpenGL renderer builds one each frame and draws it; tests read it directly.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Engine;

struct DrawItem {
  MeshShape shape = MeshShape::Box;
  std::shared_ptr<const Mesh> mesh;  // for MeshShape::Custom
  glm::mat4 world{1.0f};
  std::shared_ptr<const Material> material;  // null: the default material
  float shade = 1.0f;                        // brightness factor (figure parts)
  bool castShadows = true;
  int source =
      0;  // which renderer it came from, numbered in list order: a figure's parts share one
};

struct SpriteItem {
  glm::vec3 position{0.0f};  // world
  float size = 0.1f;
  glm::vec4 colour{1.0f};
  bool additive = false;  // adds its light (sparks, flashes) instead of covering what is behind
};

struct DrawList {
  bool hasCamera = false;  // without a main camera nothing is drawn but the background
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec4 backgroundColour{0.0f, 0.0f, 0.0f, 1.0f};

  glm::vec3 lightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));  // where light travels
  glm::vec3 lightColour{1.0f};
  glm::vec3 ambient{0.4f};
  bool shadows = true;

  std::vector<DrawItem> items;
  std::vector<SpriteItem> sprites;
};

// Walks every loaded scene in order, visiting active objects only. With a camera, figures that
// can neither show nor shadow anything on screen are left out. The second form refills a
// list kept from the last frame, so its storage is reused.
DrawList BuildDrawList(Engine& engine);
void BuildDrawList(Engine& engine, DrawList& list);

}  // namespace engine
