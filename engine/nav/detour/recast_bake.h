#pragma once
// The Recast bake behind NavigationSystem: triangles in, a Detour navigation mesh out.
// Private to the nav module (and the benchmarks that compare against bare Detour).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"

class dtNavMesh;

namespace engine::navimpl {

// A baked mesh, shared by the cache and the crowds that walk on it; read-only once built.
class BakedNavMesh {
 public:
  BakedNavMesh(dtNavMesh* mesh, int polygonCount) : mesh_(mesh), polygonCount_(polygonCount) {}
  ~BakedNavMesh();
  BakedNavMesh(const BakedNavMesh&) = delete;
  BakedNavMesh& operator=(const BakedNavMesh&) = delete;

  dtNavMesh* Mesh() const { return mesh_; }
  int PolygonCount() const { return polygonCount_; }

 private:
  dtNavMesh* mesh_;
  int polygonCount_;
};

struct BakeOutcome {
  std::shared_ptr<BakedNavMesh> mesh;  // null on failure
  std::string error;                   // what went wrong, for the log
};

BakeOutcome BakeNavMesh(const NavGeometryBuilder& geometry, const NavBakeSettings& settings);

// Mixes the settings into a geometry hash, so that a change of either bakes again.
uint64_t HashWithSettings(uint64_t geometryHash, const NavBakeSettings& settings);

}  // namespace engine::navimpl
