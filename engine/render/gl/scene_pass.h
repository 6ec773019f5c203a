#pragma once
// The 3D pass: the opaque meshes lit by the directional light and the ambient light, instanced
// (one draw call per batch, see draw_batches.h), the sky where nothing covers it, blob shadows on
// top, then the see-through meshes back to front. Distance fog fades far surfaces into the sky's
// horizon colour.

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/draw_batches.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/blob_shadows.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_program.h"

namespace engine {

struct FogSettings {
  float start = 45.0f;  // world units from the camera where fog begins
  float end = 160.0f;   // where it has reached its full strength
  float strength = 0.85f;
};

// The sky's colours from the camera's background colour: the background at the top, a lighter,
// hazier tone at the horizon that the fog fades into.
glm::vec3 HorizonColour(glm::vec4 background);

// What the frame is cleared to before the pass draws: the sky's horizon colour (the sky is drawn
// only above it), or the background when there is no camera.
glm::vec4 ClearColour(const DrawList& list);

// A GL buffer of instances, kept from frame to frame.
struct InstanceStore {
  GlBuffer buffer = GlBuffer::Create();
  GLsizeiptr capacity = 0;
  void Upload(const std::vector<InstanceData>& instances);
};

class ScenePass {
 public:
  explicit ScenePass(GlApi api);

  void SetFog(const FogSettings& fog) { fog_ = fog; }
  // Draws into the bound framebuffer, cleared to ClearColour(list) and the far depth.
  void Draw(const DrawList& list);
  // How many draw calls the last Draw made.
  int DrawCalls() const { return drawCalls_; }

 private:
  void DrawSky(const DrawList& list);
  void SetFrameUniforms(GlProgram& program, const DrawList& list);
  // Points the mesh's instance attributes at the store's instances from `first` on.
  void BindInstances(const GlMesh& mesh, const InstanceStore& store, size_t first);
  void DrawInstances(const engine::DrawBatch& batch);
  void DrawShadows(const DrawList& list, const std::vector<BlobShadow>& blobs);

  // The lit meshes' shader comes in four builds, with and without the pattern code and with and
  // without fog (plain, patterned, plain without fog, patterned without fog): software drivers
  // run both sides of a branch, so a plain material (every figure) or a batch that lies wholly
  // nearer than the fog does not pay for what it does not show.
  std::array<GlProgram, 4> meshPrograms_;
  GlProgram* current_ = nullptr;  // the one in use
  GlProgram skyProgram_;
  GlProgram shadowProgram_;
  GlMeshCache meshes_;
  GlMesh skyDome_;
  FogSettings fog_;
  Material defaultMaterial_;  // for renderers without a material
  DrawBatches batches_;  // this frame's
  InstanceStore meshInstances_;
  std::vector<InstanceData> shadowInstanceData_;
  InstanceStore shadowInstances_;
  int drawCalls_ = 0;
};

}  // namespace engine
