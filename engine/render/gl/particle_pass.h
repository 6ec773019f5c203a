#pragma once
// Particles as soft round sprites that always face the camera: the alpha-blended ones sorted
// back to front, then the additive ones, which need no order. They test depth against the scene
// but do not write it, and fade into the fog like everything else.

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_objects.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/scene_pass.h"

namespace engine {

class ParticlePass {
 public:
  explicit ParticlePass(GlApi api);

  void SetFog(const FogSettings& fog) { fog_ = fog; }
  void Draw(const DrawList& list);

 private:
  struct Vertex {
    glm::vec3 centre;
    glm::vec2 corner;  // -1..1
    float size;
    glm::vec4 colour;
  };

  void Upload(const std::vector<const SpriteItem*>& sprites);
  void DrawBatch(size_t first, size_t count);

  GlProgram program_;
  GlVertexArray vertexArray_;
  GlBuffer vertices_;
  GlBuffer indices_;
  size_t indexCapacity_ = 0;  // sprites the index buffer covers
  FogSettings fog_;
  std::vector<const SpriteItem*> order_;
  std::vector<Vertex> scratch_;
};

}  // namespace engine
