/*
 * Turns collected triangles into a single-tile Detour mesh. Triangles are first sorted into
 * walkable and solid, then Recast carries them through voxels, regions, contours and polygons, and
 * Detour packs the result. Each stage reads the one before it, so BakeNavMesh stops at the first
 * failure and returns a null mesh with a message that includes what Recast logged. Obstacles take
 * part twice: rasterised with the rest, then cut out as solids before the area is eroded.
 * HashWithSettings stands apart and folds the settings into a geometry hash.
 */
#include "engine/nav/detour/recast_bake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine::navimpl {

// The mesh was initialised with DT_TILE_FREE_DATA, so this releases the tile data along with it.
BakedNavMesh::~BakedNavMesh() { dtFreeNavMesh(mesh_); }

namespace {

// Polygon flag every walkable polygon carries; the query filters include it.
constexpr unsigned short kWalkableFlag = 1;

// Keeps Recast's own messages so that a failed step can say why.
class BakeContext : public rcContext {
 public:
  // Logging has to be on, or doLog gets nothing; the timers are not used.
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string Messages() const { return messages_; }

 protected:
  // The length is clamped because a negative one turned into size_t would be enormous.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    if (!messages_.empty()) messages_ += "; ";
    messages_.append(msg, static_cast<size_t>(std::max(0, len)));
  }

 private:
  std::string messages_;
};

// What rcAlloc functions return must go back through the matching rcFree function. These deleters
// let BakeNavMesh return from any stage without cleaning up by hand.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The comparisons are negated on purpose: NaN fails every comparison, so `!(x > 0)` rejects it
// where `x <= 0` would let it through.
std::string SettingsError(const NavBakeSettings& s) {
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f))
    return "cell size and height must be positive";
  if (!(s.agentHeight > 0.0f)) return "agent height must be positive";
  if (!(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f)) {
    return "agent radius and climb must not be negative";
  }
  if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope <= 90.0f)) {
    return "agent slope must lie between 0 and 90 degrees";
  }
  return {};
}

// Walkable where a walkable piece faces up within the slope limit; solid everywhere else.
std::vector<unsigned char> TriangleAreas(const NavGeometryBuilder& geometry,
                                         float maxSlopeDegrees) {
  // The upward part of a unit normal is the cosine of the slope: a limit of 45 degrees asks for
  // more than 0.707. Winding matters, since a floor wound the other way has a normal pointing down
  // and stays solid.
  const float minUp = std::cos(glm::radians(maxSlopeDegrees));
  const auto& v = geometry.Vertices();
  const auto& t = geometry.Triangles();
  std::vector<unsigned char> areas(geometry.TriangleCount(), RC_NULL_AREA);
  for (const auto& piece : geometry.Pieces()) {
    if (piece.area != NavArea::Walkable) continue;
    for (uint32_t i = piece.firstTriangle; i < piece.firstTriangle + piece.triangleCount; ++i) {
      const glm::vec3 a(v[t[i * 3] * 3], v[t[i * 3] * 3 + 1], v[t[i * 3] * 3 + 2]);
      const glm::vec3 b(v[t[i * 3 + 1] * 3], v[t[i * 3 + 1] * 3 + 1], v[t[i * 3 + 1] * 3 + 2]);
      const glm::vec3 c(v[t[i * 3 + 2] * 3], v[t[i * 3 + 2] * 3 + 1], v[t[i * 3 + 2] * 3 + 2]);
      const glm::vec3 n = glm::cross(b - a, c - a);
      const float length = glm::length(n);
      // A triangle without area has no normal; testing the length first avoids dividing by zero.
      if (length > 0.0f && n.y / length > minUp) areas[i] = RC_WALKABLE_AREA;
    }
  }
  return areas;
}

// Triangle indices of the pieces of one kind, in order.
std::vector<int> TrianglesOf(const NavGeometryBuilder& geometry, NavArea area,
                             std::vector<unsigned char>& areasOut,
                             const std::vector<unsigned char>& areas) {
  std::vector<int> tris;
  // The output areas run parallel to the returned triangles, while `areas` is indexed by triangle
  // in the whole geometry. For a piece of triangles 4 and 5, areasOut gets entries 4 and 5 and
  // tris gets indices 12 to 17. The buffer is shared between calls, hence the clear.
  areasOut.clear();
  const auto& all = geometry.Triangles();
  for (const auto& piece : geometry.Pieces()) {
    if (piece.area != area) continue;
    for (uint32_t i = piece.firstTriangle; i < piece.firstTriangle + piece.triangleCount; ++i) {
      tris.insert(tris.end(), {all[i * 3], all[i * 3 + 1], all[i * 3 + 2]});
      areasOut.push_back(areas[i]);
    }
  }
  return tris;
}

// Cuts every obstacle out of the compact heightfield as a solid: each face's footprint, from
// the piece's lowest point (less a step) to the face's top, is no longer walkable. Rasterising
// alone leaves the floor inside a hollow box walkable.
void CutObstacles(rcContext& ctx, const NavGeometryBuilder& geometry, float climb,
                  rcCompactHeightfield& chf) {
  const auto& v = geometry.Vertices();
  const auto& t = geometry.Triangles();
  for (const auto& piece : geometry.Pieces()) {
    if (piece.area != NavArea::Obstacle) continue;
    for (uint32_t i = piece.firstTriangle; i < piece.firstTriangle + piece.triangleCount; ++i) {
      float tri[9];
      float top = -1e30f;
      for (int k = 0; k < 3; ++k) {
        std::memcpy(&tri[k * 3], &v[t[i * 3 + k] * 3], sizeof(float) * 3);
        top = std::max(top, tri[k * 3 + 1]);
      }
      // Twice the signed area seen from above: corners (0,0), (2,0), (0,3) in x and z give 6. The
      // sign depends only on winding, so the size alone is tested.
      const float footprint =
          (tri[3] - tri[0]) * (tri[8] - tri[2]) - (tri[5] - tri[2]) * (tri[6] - tri[0]);
      if (std::abs(footprint) < 1e-8f) continue;  // a vertical face covers no cell
      // Triangles are marked one by one because the call needs a convex outline, which the whole
      // obstacle may not have. The extra cell takes in tops that were rounded up: a box from 0 to
      // 2 with climb 0.4 and cell height 0.2 clears -0.4 to 2.2.
      rcMarkConvexPolyArea(&ctx, tri, 3, piece.minY - climb, top + chf.ch, RC_NULL_AREA, chf);
    }
  }
}

bool BuildRegions(rcContext& ctx, NavPartition partition, const rcConfig& cfg,
                  rcCompactHeightfield& chf) {
  switch (partition) {
    case NavPartition::Watershed:
      // Watershed grows its regions from the distance field, so that has to be built first; the
      // other two do without it.
      return rcBuildDistanceField(&ctx, chf) &&
             rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavPartition::Monotone:
      return rcBuildRegionsMonotone(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavPartition::Layers:
      return rcBuildLayerRegions(&ctx, chf, 0, cfg.minRegionArea);
  }
  return false;
}

// Bounds of the walkable pieces across, widened by the agent's radius and a margin; obstacles
// and decoration outside them cannot change the mesh and are not worth voxels.
void WalkableBounds(const NavGeometryBuilder& geometry, float margin, float* bmin, float* bmax) {
  const auto& v = geometry.Vertices();
  const auto& t = geometry.Triangles();
  // Without a walkable triangle the bounds stay unset; BakeNavMesh has turned that case away
  // before it calls this. The height is not widened, as the caller replaces it.
  bool any = false;
  for (const auto& piece : geometry.Pieces()) {
    if (piece.area != NavArea::Walkable) continue;
    for (uint32_t i = piece.firstTriangle * 3; i < (piece.firstTriangle + piece.triangleCount) * 3;
         ++i) {
      const float* p = &v[t[i] * 3];
      if (!any) {
        rcVcopy(bmin, p);
        rcVcopy(bmax, p);
        any = true;
      }
      rcVmin(bmin, p);
      rcVmax(bmax, p);
    }
  }
  for (int axis : {0, 2}) {
    bmin[axis] -= margin;
    bmax[axis] += margin;
  }
}

}  // namespace

uint64_t HashWithSettings(uint64_t geometryHash, const NavBakeSettings& s) {
  // A setting missing from this list could change without changing the hash, so a new one that
  // affects the mesh belongs here. All are floats so that the array has no padding bytes, whose
  // content would be arbitrary. Reordering the list changes the hashes.
  const float values[] = {s.agentRadius,
                          s.agentHeight,
                          s.agentMaxClimb,
                          s.agentMaxSlope,
                          s.cellSize,
                          s.cellHeight,
                          s.maxEdgeLength,
                          s.maxSimplificationError,
                          s.minRegionArea,
                          s.mergeRegionArea,
                          s.detailSampleDistance,
                          s.detailSampleMaxError,
                          static_cast<float>(s.partition)};
  uint64_t hash = geometryHash;
  const auto* bytes = reinterpret_cast<const unsigned char*>(values);
  for (size_t i = 0; i < sizeof(values); ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

// Takes the stages in a fixed order, with lengths in world units coming in and most of rcConfig in
// cells. The unique_ptrs free the intermediate results on every return.
BakeOutcome BakeNavMesh(const NavGeometryBuilder& geometry, const NavBakeSettings& s) {
  BakeContext ctx;
  auto fail = [&](const std::string& what) {
    const std::string detail = ctx.Messages();
    return BakeOutcome{nullptr, detail.empty() ? what : what + " (" + detail + ")"};
  };
  if (const std::string error = SettingsError(s); !error.empty()) return fail(error);
  if (geometry.Empty()) return fail("there is no navigation geometry");

  const std::vector<unsigned char> areas = TriangleAreas(geometry, s.agentMaxSlope);
  // Besides giving a clear message, this guarantees WalkableBounds at least one triangle to
  // measure.
  if (std::none_of(areas.begin(), areas.end(),
                   [](unsigned char a) { return a == RC_WALKABLE_AREA; })) {
    return fail("no triangle is a walkable surface");
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Rounded so that the agent is never taken for smaller or more able than it is. With cells 0.3
  // wide and 0.2 high, a height of 1.7 becomes 9 cells, a climb of 0.5 becomes 2 and a radius of
  // 0.5 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  // From square units to cells: an area of 2 with cells 0.3 wide gives 22.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Zero turns the extra height samples off; a spacing finer than a cell could not find more
  // detail. With a cell size of 0.3 the limit is 0.27.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f * cfg.cs ? 0.0f : s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailSampleMaxError;

  const auto& verts = geometry.Vertices();
  const int vertexCount = static_cast<int>(verts.size() / 3);
  float all[2][3];
  rcCalcBounds(verts.data(), vertexCount, all[0], all[1]);
  // The margin for radius 0.5 and cell size 0.3 is 1.1 units. Clamping to the bounds of all the
  // geometry then drops voxels where there is nothing at all.
  WalkableBounds(geometry, s.agentRadius + 2.0f * cfg.cs, cfg.bmin, cfg.bmax);
  for (int axis : {0, 2}) {
    cfg.bmin[axis] = std::max(cfg.bmin[axis], all[0][axis]);
    cfg.bmax[axis] = std::min(cfg.bmax[axis], all[1][axis]);
  }
  // Height comes from all pieces, not just the walkable ones, so that a ceiling or a tall obstacle
  // over the floor is still within the grid.
  cfg.bmin[1] = all[0][1];
  cfg.bmax[1] = all[1][1];
  // Voxel tops round up to the next cell; starting the grid just under a cell boundary below the
  // lowest point puts a floor at that height exactly on the surface instead of a cell above it.
  cfg.bmin[1] -= 0.999f * cfg.ch;
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Spans store their heights in a limited number of bits, so a taller grid could not be
  // represented.
  if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
    return fail("the geometry is too tall for the cell height");
  }
  // The product is taken in double because it could overflow an int. The limit equals a grid of
  // 8192 by 8192 cells, which still passes.
  if (static_cast<double>(cfg.width) * cfg.height > 64.0 * 1024 * 1024) {
    return fail("the geometry is too wide for the cell size (" + std::to_string(cfg.width) + " x " +
                std::to_string(cfg.height) + " cells)");
  }

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return fail("could not create the heightfield");
  }
  // Walkable pieces first, obstacles after: where spans merge, the later, taller span keeps its
  // own area, so an obstacle's top never turns walkable by meeting the floor.
  std::vector<unsigned char> pieceAreas;
  for (NavArea kind : {NavArea::Walkable, NavArea::Obstacle}) {
    const std::vector<int> tris = TrianglesOf(geometry, kind, pieceAreas, areas);
    // Having no obstacles is normal, so an empty kind is passed over and not treated as a failure.
    if (tris.empty()) continue;
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, tris.data(), pieceAreas.data(),
                              static_cast<int>(tris.size() / 3), *solid, cfg.walkableClimb)) {
      return fail("could not rasterise the triangles");
    }
  }
  // This filter comes first because it can make spans walkable again, which would undo the work of
  // the two after it. It may do so for an obstacle lower than a step; CutObstacles takes that back
  // later.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return fail("could not build the compact heightfield");
  }
  // The compact heightfield holds all that later stages read, so the solid one is let go early to
  // keep peak memory down.
  solid.reset();
  // Cutting comes before eroding so that agents keep their radius from obstacles as well as from
  // the edges of the floor.
  CutObstacles(ctx, geometry, s.agentMaxClimb, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return fail("could not erode the walkable area");
  if (!BuildRegions(ctx, s.partition, cfg, *chf)) return fail("could not build the regions");

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return fail("could not build the contours");
  }
  // Erosion can use up narrow floors entirely, and Recast does not count an empty result as a
  // failure.
  if (contours->nconts == 0)
    return fail("no walkable area is left once agents keep their distance");

  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    return fail("could not build the polygon mesh");
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return fail("could not build the detail mesh");
  }
  if (polys->npolys == 0) return fail("the mesh has no polygons");
  // Polygons refer to vertices by 16-bit index and 0xffff marks an unused corner, so that many
  // vertices cannot be addressed.
  if (polys->nverts >= 0xffff) return fail("the mesh has too many vertices for one tile");
  for (int i = 0; i < polys->npolys; ++i) {
    // Query filters test these flags, and a polygon whose flags are 0 passes none of them.
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // World units here, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  // Copies what it needs into one block, so the Recast meshes may go when this function returns.
  // The block is ours until a mesh takes it.
  if (!dtCreateNavMeshData(&params, &data, &dataSize))
    return fail("could not create the Detour mesh data");
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh) {
    dtFree(data);
    return fail("out of memory for the Detour mesh");
  }
  // On success the mesh owns the block and frees it with itself. After a failure it is still ours,
  // so both are released here.
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    return fail("could not initialise the Detour mesh");
  }
  return BakeOutcome{std::make_shared<BakedNavMesh>(mesh, polys->npolys), {}};
}

}  // namespace engine::navimpl
