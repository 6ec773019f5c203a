#include "engine/render/gl/blob_shadows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/render/blob_reach.h"
#include "engine/render/frustum.h"

namespace engine {

namespace {

constexpr float kBaseStrength = 0.55f;
constexpr float kLift = 0.05f;  // the ray down starts this far above the caster

// The item's geometry in its own space: the unit cube, flat for planes and quads.
void LocalBounds(const DrawItem& item, glm::vec3& min, glm::vec3& max) {
  min = glm::vec3(-0.5f);
  max = glm::vec3(0.5f);
  if (item.shape == MeshShape::Plane) {
    min.y = max.y = 0.0f;
  } else if (item.shape == MeshShape::Quad) {
    min.z = max.z = 0.0f;
  } else if (item.shape == MeshShape::Custom && item.mesh) {
    min = item.mesh->boundsMin;
    max = item.mesh->boundsMax;
  }
}

std::array<glm::vec3, 8> WorldCorners(const DrawItem& item) {
  glm::vec3 min, max;
  LocalBounds(item, min, max);
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 local((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y,
                          (i & 4) ? max.z : min.z);
    corners[static_cast<size_t>(i)] = glm::vec3(item.world * glm::vec4(local, 1.0f));
  }
  return corners;
}

struct Box {
  glm::vec3 min{std::numeric_limits<float>::max()};
  glm::vec3 max{std::numeric_limits<float>::lowest()};
  void Add(glm::vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// The world box around the item's corners, from its centre and the absolute matrix: the same
// box as around the eight corners, at an eighth of the work.
Box WorldBounds(const DrawItem& item) {
  glm::vec3 min, max;
  LocalBounds(item, min, max);
  const glm::vec3 centre = glm::vec3(item.world * glm::vec4(0.5f * (min + max), 1.0f));
  const glm::mat3 m(item.world);
  const glm::mat3 absolute(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
  const glm::vec3 half = absolute * (0.5f * (max - min));
  return Box{centre - half, centre + half};
}

bool IsOpaque(const DrawItem& item) { return !item.material || !item.material->IsTransparent(); }

struct Hit {
  float distance;
  glm::vec3 normal;
};

// Where a ray straight down from `origin` enters the item's bounds, if it does within `reach`.
std::optional<Hit> CastDown(const DrawItem& item, glm::vec3 origin, float reach) {
  const glm::mat4 toLocal = glm::inverse(item.world);
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(0.0f, -1.0f, 0.0f, 0.0f));
  glm::vec3 min, max;
  LocalBounds(item, min, max);
  float enter = -std::numeric_limits<float>::max();
  float exit = std::numeric_limits<float>::max();
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-8f) {
      if (o[axis] < min[axis] - 1e-5f || o[axis] > max[axis] + 1e-5f) return std::nullopt;
      continue;
    }
    float t0 = (min[axis] - o[axis]) / d[axis];
    float t1 = (max[axis] - o[axis]) / d[axis];
    float sign = -1.0f;  // entering through the min face, whose normal points to -axis
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
      enterSign = sign;
    }
    exit = std::min(exit, t1);
  }
  // A ray that starts inside the item (a caster sunk into it) has no surface to land on there.
  if (enterAxis < 0 || enter > exit || enter < 0.0f) return std::nullopt;
  glm::vec3 localNormal(0.0f);
  localNormal[enterAxis] = enterSign;
  glm::vec3 normal = glm::transpose(glm::mat3(toLocal)) * localNormal;
  const float length = glm::length(normal);
  if (length < 1e-8f) return std::nullopt;
  // Local distances are world distances: d is the world's unit down vector taken to local space.
  const float distance = enter;
  if (distance > reach) return std::nullopt;
  return Hit{distance, normal / length};
}

// The footprint seen from above: the principal axes of the casters' corners on the ground plane.
struct Footprint {
  glm::vec2 centre;
  glm::vec2 axisA, axisB;  // unit
  glm::vec2 halfExtent;
};

Footprint FitFootprint(const std::vector<glm::vec3>& points) {
  glm::vec2 mean(0.0f);
  for (const glm::vec3& p : points) mean += glm::vec2(p.x, p.z);
  mean /= static_cast<float>(points.size());
  float xx = 0.0f, xz = 0.0f, zz = 0.0f;
  for (const glm::vec3& p : points) {
    const glm::vec2 q = glm::vec2(p.x, p.z) - mean;
    xx += q.x * q.x;
    xz += q.x * q.y;
    zz += q.y * q.y;
  }
  const float angle = 0.5f * std::atan2(2.0f * xz, xx - zz);
  const glm::vec2 a(std::cos(angle), std::sin(angle));
  const glm::vec2 b(-a.y, a.x);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec3& p : points) {
    const glm::vec2 q = glm::vec2(p.x, p.z) - mean;
    const glm::vec2 along(glm::dot(q, a), glm::dot(q, b));
    lo = glm::min(lo, along);
    hi = glm::max(hi, along);
  }
  Footprint footprint;
  footprint.centre = mean + a * (0.5f * (lo.x + hi.x)) + b * (0.5f * (lo.y + hi.y));
  footprint.axisA = a;
  footprint.axisB = b;
  footprint.halfExtent = 0.5f * (hi - lo);
  return footprint;
}

// A renderer that casts a blob: its items in the list and where it looks down from.
struct Caster {
  int source = 0;
  size_t begin = 0, end = 0;
  Footprint footprint;
  glm::vec3 origin{0.0f};
};

glm::vec3 OntoSurface(glm::vec2 groundAxis, glm::vec3 normal) {
  const glm::vec3 axis(groundAxis.x, 0.0f, groundAxis.y);
  const glm::vec3 along = axis - normal * glm::dot(axis, normal);
  const float length = glm::length(along);
  return length > 1e-6f ? along / length : axis;
}

// The items' bounds on a grid over the ground, so that a caster looks only at the items whose
// bounds cover its spot. Items wide enough to cover many cells (the road, a river) are kept
// apart and looked at always. Candidates come in list order, as the nearest hit's ties need.
class ReceiverGrid {
 public:
  // `items` are the indices into `bounds` to hold, in list order.
  ReceiverGrid(const std::vector<Box>& bounds, const std::vector<uint32_t>& items) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (uint32_t i : items) {
      lo = glm::min(lo, glm::vec2(bounds[i].min.x, bounds[i].min.z));
      hi = glm::max(hi, glm::vec2(bounds[i].max.x, bounds[i].max.z));
    }
    if (items.empty()) return;
    origin_ = lo;
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-3f));
    cell_ = std::max({kCellSize, extent.x / kMaxCells, extent.y / kMaxCells});
    columns_ = static_cast<int>(extent.x / cell_) + 1;
    rows_ = static_cast<int>(extent.y / cell_) + 1;
    cells_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
    for (uint32_t i : items) {
      const int x0 = Column(bounds[i].min.x), x1 = Column(bounds[i].max.x);
      const int z0 = Row(bounds[i].min.z), z1 = Row(bounds[i].max.z);
      if ((x1 - x0 + 1) * (z1 - z0 + 1) > kWideCells) {
        wide_.push_back(i);
        continue;
      }
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) cells_[Cell(x, z)].push_back(i);
      }
    }
  }

  // Calls `visit` with every item whose bounds may cover (x, z), in list order.
  template <class Visit>
  void ForEachAt(float x, float z, Visit&& visit) const {
    // A spot off the grid takes the nearest cell: no item there covers it, and the bounds test
    // after this says so.
    static const std::vector<uint32_t> kNone;
    const std::vector<uint32_t>& cell = cells_.empty() ? kNone : cells_[Cell(Column(x), Row(z))];
    size_t a = 0, b = 0;
    while (a < cell.size() || b < wide_.size()) {
      if (b == wide_.size() || (a < cell.size() && cell[a] < wide_[b])) {
        visit(cell[a++]);
      } else {
        visit(wide_[b++]);
      }
    }
  }

 private:
  static constexpr float kCellSize = 2.0f;    // world units
  static constexpr float kMaxCells = 256.0f;  // along each side
  static constexpr int kWideCells = 64;

  int Column(float x) const {
    return std::clamp(static_cast<int>((x - origin_.x) / cell_), 0, columns_ - 1);
  }
  int Row(float z) const {
    return std::clamp(static_cast<int>((z - origin_.y) / cell_), 0, rows_ - 1);
  }
  size_t Cell(int x, int z) const {
    return static_cast<size_t>(z) * static_cast<size_t>(columns_) + static_cast<size_t>(x);
  }

  glm::vec2 origin_{0.0f};
  float cell_ = kCellSize;
  int columns_ = 0, rows_ = 0;
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<uint32_t> wide_;
};

}  // namespace

std::vector<BlobShadow> FindBlobShadows(const DrawList& list) {
  std::vector<BlobShadow> blobs;
  if (!list.shadows || list.items.empty()) return blobs;

  std::vector<Box> bounds(list.items.size());
  for (size_t i = 0; i < list.items.size(); ++i) bounds[i] = WorldBounds(list.items[i]);
  const Frustum frustum(list.projection * list.view);

  // The casters first, and where they look down from; a receiver matters only if it lies under
  // one of them.
  std::vector<Caster> casters;
  Box area;
  std::vector<glm::vec3> points;
  for (size_t first = 0; first < list.items.size();) {
    // The items of one renderer follow each other in the list.
    size_t end = first + 1;
    while (end < list.items.size() && list.items[end].source == list.items[first].source) ++end;
    Caster caster;
    caster.source = list.items[first].source;
    caster.begin = first;
    caster.end = end;
    const bool casts = list.items[first].castShadows && IsOpaque(list.items[first]);
    first = end;
    if (!casts) continue;
    if (list.hasCamera) {
      Box box;
      for (size_t i = caster.begin; i < caster.end; ++i) {
        box.Add(bounds[i].min);
        box.Add(bounds[i].max);
      }
      if (!CasterOrBlobMayShow(frustum, box.min, box.max)) continue;
    }

    points.clear();
    float bottom = std::numeric_limits<float>::max();
    for (size_t i = caster.begin; i < caster.end; ++i) {
      for (const glm::vec3& corner : WorldCorners(list.items[i])) {
        points.push_back(corner);
        bottom = std::min(bottom, corner.y);
      }
    }
    caster.footprint = FitFootprint(points);
    const glm::vec2 halfExtent = caster.footprint.halfExtent;
    if (std::max(halfExtent.x, halfExtent.y) > kMaxBlobHalfExtent) continue;
    // Straight down from just above the caster's lowest point.
    caster.origin = glm::vec3(caster.footprint.centre.x, bottom + kLift, caster.footprint.centre.y);
    area.Add(caster.origin);
    casters.push_back(caster);
  }
  if (casters.empty()) return blobs;

  std::vector<uint32_t> receivers;
  for (size_t i = 0; i < list.items.size(); ++i) {
    const Box& box = bounds[i];
    if (box.max.x >= area.min.x && box.min.x <= area.max.x && box.max.z >= area.min.z &&
        box.min.z <= area.max.z) {
      receivers.push_back(static_cast<uint32_t>(i));
    }
  }
  const ReceiverGrid grid(bounds, receivers);

  for (const Caster& caster : casters) {
    const glm::vec3 origin = caster.origin;
    const float reach = kBlobFadeHeight + kLift;
    std::optional<Hit> nearest;
    grid.ForEachAt(origin.x, origin.z, [&](size_t i) {
      if (i >= caster.begin && i < caster.end) return;
      const Box& box = bounds[i];
      if (origin.x < box.min.x || origin.x > box.max.x || origin.z < box.min.z ||
          origin.z > box.max.z || box.min.y > origin.y || !IsOpaque(list.items[i])) {
        return;
      }
      std::optional<Hit> hit = CastDown(list.items[i], origin, reach);
      if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
    });
    if (!nearest) continue;

    const float height = std::max(nearest->distance - kLift, 0.0f);
    const Footprint& footprint = caster.footprint;
    BlobShadow blob;
    blob.source = caster.source;
    blob.normal = nearest->normal;
    blob.centre = origin - glm::vec3(0.0f, nearest->distance, 0.0f);
    const float spread = BlobSpread(height);
    blob.axisA =
        OntoSurface(footprint.axisA, blob.normal) * (footprint.halfExtent.x * spread + 0.05f);
    blob.axisB =
        OntoSurface(footprint.axisB, blob.normal) * (footprint.halfExtent.y * spread + 0.05f);
    blob.strength = kBaseStrength * std::clamp(1.0f - height / kBlobFadeHeight, 0.0f, 1.0f);
    if (blob.strength <= 0.0f) continue;
    if (list.hasCamera &&
        !frustum.MayShowSphere(blob.centre, glm::length(blob.axisA) + glm::length(blob.axisB))) {
      continue;
    }
    blobs.push_back(blob);
  }
  return blobs;
}

}  // namespace engine
