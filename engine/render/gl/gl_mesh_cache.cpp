/*
 * Turns CPU meshes into a vertex array with its vertex and index buffers, and hands out cached
 * copies for drawing. Find uploads on the first request and returns a pointer that the cache still
 * owns, so callers must not keep it past ForgetDeadMeshes. Custom entries are keyed by the mesh's
 * address but hold the mesh weakly, so the cache does not keep it alive.
 */
#include "engine/render/gl/gl_mesh_cache.h"

#include <vector>

namespace engine {

void GlMesh::Draw() const {
  glBindVertexArray(vertexArray.Id());
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

GlMesh UploadMesh(const Mesh& mesh, bool closed) {
  std::vector<float> interleaved;
  interleaved.reserve(mesh.positions.size() * 6);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3 p = mesh.positions[i];
    // A vertex without a normal of its own gets straight up, so that each vertex still fills the
    // six floats the stride counts on.
    const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  GlMesh out;
  out.vertexArray = GlVertexArray::Create();
  out.vertices = GlBuffer::Create();
  out.indices = GlBuffer::Create();
  out.indexCount = static_cast<GLsizei>(mesh.indices.size());
  out.closed = closed;
  glBindVertexArray(out.vertexArray.Id());
  glBindBuffer(GL_ARRAY_BUFFER, out.vertices.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, which is why it is made while the array is bound and
  // why Draw needs to bind nothing else.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indices.Id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 6 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return out;
}

const GlMesh* GlMeshCache::Find(MeshShape shape, const std::shared_ptr<const Mesh>& mesh,
                                MeshDetail detail) {
  if (shape == MeshShape::Custom) {
    if (!mesh) return nullptr;
    auto found = custom_.find(mesh.get());
    // The same address may come back for a new mesh after the old one died.
    if (found != custom_.end() && found->second.source.lock() != mesh) {
      custom_.erase(found);
      found = custom_.end();
    }
    if (found == custom_.end()) {
      // A custom mesh is uploaded as not closed, so its back faces are kept.
      found = custom_.emplace(mesh.get(), CustomEntry{mesh, UploadMesh(*mesh, false)}).first;
    }
    return &found->second.mesh;
  }
  // Custom has returned above; a shape or detail beyond the table makes at() throw
  // std::out_of_range.
  auto& slot = primitives_.at(static_cast<size_t>(shape)).at(static_cast<size_t>(detail));
  if (!slot) {
    const bool open = shape == MeshShape::Plane || shape == MeshShape::Quad;
    slot = std::make_unique<GlMesh>(UploadMesh(BuildPrimitiveMesh(shape, detail), !open));
  }
  return slot.get();
}

void GlMeshCache::ForgetDeadMeshes() {
  std::erase_if(custom_, [](const auto& entry) { return entry.second.source.expired(); });
}

}  // namespace engine
