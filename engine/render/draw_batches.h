#pragma once
// The draw list's items grouped for instanced drawing: one batch per mesh, look (material
// values) and winding, so that a crowd of figures costs a few draw calls rather than a dozen per
// figure. Items wholly outside the camera's view are left out. Opaque batches hold their instances
// nearest first and come nearest first themselves, so that the depth test spares shading what lies
// behind. Broad surfaces (the ground, a slab under the pavements) are mostly hidden by what
// stands on them and may lie over one another: they make batches of their own, which come after
// the others, nearest first by the surfaces' points nearest the eye. See-through items stay one
// batch each, farthest first, as blending needs.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

// Round shapes no larger than this across [world units] are drawn with MeshDetail::Small.
constexpr float kSmallRoundShape = 0.5f;
// Items at least this wide in two directions [world units] are broad surfaces.
constexpr float kBroadSurface = 10.0f;

// One instance as the shaders read it.
struct InstanceData {
  glm::vec4 model[4];   // columns of the item's world matrix
  glm::vec3 normal[3];  // columns of its inverse transpose, for normals
  float shade = 1.0f;   // brightness factor (for blob shadows: their strength)
};

struct DrawBatch {
  const DrawItem* item = nullptr;        // the first item: shape, mesh
  const Material* material = nullptr;    // never null
  MeshDetail detail = MeshDetail::Full;  // small round shapes are drawn with fewer triangles
  bool mirrored = false;                 // its matrices turn the triangles around
  size_t first = 0;                      // into DrawBatches::instances
  size_t count = 0;
  float farthest = 0.0f;  // how far from the camera its items reach, by their bounding spheres
};

// Materials that draw the same: every value but the name.
bool SameLook(const Material& a, const Material& b);

class DrawBatches {
 public:
  // Groups the list's items; items without a material use `defaultMaterial`. The batches point
  // into the list and the materials it holds, so they hold as long as the list is unchanged.
  void Build(const DrawList& list, const Material& defaultMaterial);

  std::vector<InstanceData> instances;
  std::vector<DrawBatch> opaque;
  std::vector<DrawBatch> transparent;

 private:
  uint32_t LookIndex(const Material& material);

  struct Entry {
    uint32_t key;
    float distance;  // squared, to the camera
    uint32_t item;
    float reach;  // how far from the camera the item's bounding sphere reaches
  };
  // What items of one batch share: the mesh (a primitive shape, or a custom mesh), the look and
  // the winding.
  struct Key {
    MeshShape shape;
    const Mesh* mesh;
    uint32_t look;
    MeshDetail detail;
    bool mirrored;
    bool broad;  // broad surfaces are batched apart from the rest
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, uint32_t, KeyHash> keyIndex_;
  std::vector<const Material*> looks_;                            // one of each look this frame
  std::unordered_map<const Material*, uint32_t> lookOfMaterial_;  // material -> looks_ index
  std::vector<Entry> entries_;
  std::vector<Entry> sorted_;
  std::vector<uint32_t> keyStart_;
};

// The instance of an item placed by `world` with a brightness factor.
InstanceData MakeInstance(const glm::mat4& world, float shade);

}  // namespace engine
