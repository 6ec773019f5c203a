#pragma once
// Meshes on the GPU: one copy of each primitive shape, made on first use, and one per custom
// mesh for as long as that mesh lives. A custom mesh is taken as it is when first drawn: meshes
// are shared as `const`, so a changed shape is a new Mesh.

#include <array>
#include <map>
#include <memory>

#include "engine/render/gl/gl_objects.h"
#include "engine/render/mesh.h"

namespace engine {

struct GlMesh {
  GlVertexArray vertexArray;
  GlBuffer vertices;  // position and normal, interleaved
  GlBuffer indices;
  GLsizei indexCount = 0;
  bool closed = true;  // a solid whose back faces never show, so they can be culled

  void Draw() const;
};

class GlMeshCache {
 public:
  // The primitive's mesh, or the custom mesh (nullptr when `shape` is Custom and mesh is null).
  const GlMesh* Find(MeshShape shape, const std::shared_ptr<const Mesh>& mesh,
                     MeshDetail detail = MeshDetail::Full);
  // Frees the GPU copies of custom meshes that nobody holds any more.
  void ForgetDeadMeshes();

 private:
  struct CustomEntry {
    std::weak_ptr<const Mesh> source;
    GlMesh mesh;
  };

  std::array<std::array<std::unique_ptr<GlMesh>, kMeshDetailCount>, 7> primitives_;
  std::map<const Mesh*, CustomEntry> custom_;
};

// Uploads a mesh; `closed` says whether its back faces may be culled.
GlMesh UploadMesh(const Mesh& mesh, bool closed);

}  // namespace engine
