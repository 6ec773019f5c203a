/*
 * Turns a draw list into one instance array in which each batch is a contiguous run. Build first
 * culls items and gives each opaque one a batch key, then groups entries by key, orders the
 * batches and writes their instances, with the see-through ones after them. Look indices and batch
 * keys are numbered afresh on each call, because they rest on material and mesh addresses that
 * need only hold for that list. The member containers are cleared rather than replaced, and a new
 * Build overwrites the previous result.
 */
#include "engine/render/draw_batches.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_inverse.hpp>
#include <tuple>

#include "engine/render/frustum.h"

namespace engine {

// Batches draw with their first item's material, so a new material value that affects drawing must
// be compared here, or items that differ in it would merge.
bool SameLook(const Material& a, const Material& b) {
  return a.baseColour == b.baseColour && a.emissive == b.emissive && a.unlit == b.unlit &&
         a.pattern == b.pattern && a.patternColour == b.patternColour &&
         a.patternScale == b.patternScale;
}

InstanceData MakeInstance(const glm::mat4& world, float shade) {
  InstanceData instance;
  for (int c = 0; c < 4; ++c) instance.model[c] = world[c];
  // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a scale of
  // (2, 1, 1) scales normals by (0.5, 1, 1).
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(world));
  for (int c = 0; c < 3; ++c) instance.normal[c] = normal[c];
  instance.shade = shade;
  return instance;
}

namespace {

bool IsRound(MeshShape shape) {
  return shape == MeshShape::Sphere || shape == MeshShape::Capsule ||
         shape == MeshShape::Cylinder || shape == MeshShape::Cone;
}

MeshDetail DetailOf(const DrawItem& item) {
  if (!IsRound(item.shape)) return MeshDetail::Full;
  const glm::mat3 m(item.world);
  // A column's length is the size of a unit shape along that axis. The largest decides: 0.4 by 0.5
  // by 0.5 is Small, while 0.6 on one axis makes it Full.
  const float size = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
  return size <= kSmallRoundShape ? MeshDetail::Small : MeshDetail::Full;
}

// The item's box in its own space: the unit cube, or a custom mesh's bounds.
void LocalBox(const DrawItem& item, glm::vec3& localCentre, glm::vec3& localHalf) {
  localCentre = glm::vec3(0.0f);
  localHalf = glm::vec3(0.5f);
  if (item.shape == MeshShape::Custom && item.mesh) {
    localCentre = 0.5f * (item.mesh->boundsMin + item.mesh->boundsMax);
    localHalf = 0.5f * (item.mesh->boundsMax - item.mesh->boundsMin);
  }
}

struct Sphere {
  glm::vec3 centre;
  float radius;
};

// A sphere round the whole item.
Sphere BoundingSphere(const DrawItem& item) {
  glm::vec3 localCentre, localHalf;
  LocalBox(item, localCentre, localHalf);
  const glm::mat3 m(item.world);
  const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
  // The half diagonal times the largest scale errs on the large side: a unit cube scaled (2, 1, 1)
  // gets 0.87 * 2 = 1.73 where 1.22 would do.
  return {glm::vec3(item.world * glm::vec4(localCentre, 1.0f)), glm::length(localHalf) * scale};
}


// The item's bounds in the world: its local box put through its matrix.
void WorldBounds(const DrawItem& item, glm::vec3& min, glm::vec3& max) {
  glm::vec3 localCentre, localHalf;
  LocalBox(item, localCentre, localHalf);
  const glm::mat3 m(item.world);
  const glm::vec3 centre = glm::vec3(item.world * glm::vec4(localCentre, 1.0f));
  // Absolute values add up how far each local axis reaches along each world axis, whatever its
  // sign. A cube 2 wide turned 45 degrees about Y gets a half width of 0.71 + 0.71 = 1.41 in x.
  const glm::vec3 half =
      glm::abs(m[0]) * localHalf.x + glm::abs(m[1]) * localHalf.y + glm::abs(m[2]) * localHalf.z;
  min = centre - half;
  max = centre + half;
}

// Whether the item's bounds are at least kBroadSurface across in two directions.
bool IsBroad(const glm::vec3& min, const glm::vec3& max) {
  glm::vec3 size = max - min;
  // After the ascending sort y holds the middle extent: ground of 50 by 0.2 by 20 gives 20 and is
  // broad, a pole of 0.3 by 30 by 0.3 gives 0.3 and is not.
  std::sort(&size.x, &size.x + 3);
  return size.y >= kBroadSurface;
}

}  // namespace

size_t DrawBatches::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>{}(k.mesh);
  h = h * 31 + static_cast<size_t>(k.shape);
  h = h * 31 + static_cast<size_t>(k.detail);
  h = h * 31 + k.look;
  h = h * 31 + (k.broad ? 1 : 0);
  return h * 2 + (k.mirrored ? 1 : 0);
}

// Distinct material objects with equal values get the same index and so can share a batch. The
// scan over looks_ runs once per material object in a build; later items find the address in the
// map.
uint32_t DrawBatches::LookIndex(const Material& material) {
  if (auto known = lookOfMaterial_.find(&material); known != lookOfMaterial_.end())
    return known->second;
  uint32_t index = 0;
  while (index < looks_.size() && !SameLook(*looks_[index], material)) ++index;
  if (index == looks_.size()) looks_.push_back(&material);
  lookOfMaterial_.emplace(&material, index);
  return index;
}

void DrawBatches::Build(const DrawList& list, const Material& defaultMaterial) {
  instances.clear();
  opaque.clear();
  transparent.clear();
  looks_.clear();
  lookOfMaterial_.clear();
  keyIndex_.clear();
  entries_.clear();
  std::vector<const DrawItem*> firstOfKey;
  std::vector<bool> broadBatch;  // by batch key
  std::vector<Entry> seeThrough;

  const glm::vec3 eye = list.cameraPosition;
  const Frustum frustum(list.projection * list.view);
  for (size_t i = 0; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    const Sphere sphere = BoundingSphere(item);
    // Without a camera there is no view to cull against, so every item is kept.
    if (list.hasCamera && !frustum.MayShowSphere(sphere.centre, sphere.radius)) continue;
    const float reach = glm::length(sphere.centre - eye) + sphere.radius;
    const Material& material = item.material ? *item.material : defaultMaterial;
    glm::vec3 offset = glm::vec3(item.world[3]) - eye;
    const auto index = static_cast<uint32_t>(i);
    if (material.IsTransparent()) {
      // The key is a placeholder, since see-through items are never grouped.
      seeThrough.push_back({0, glm::dot(offset, offset), index, reach});
      continue;
    }
    glm::vec3 min, max;
    WorldBounds(item, min, max);
    const bool broad = IsBroad(min, max);
    // A broad surface's own point nearest the eye says better what it may hide than its middle.
    if (broad) offset = glm::clamp(eye, min, max) - eye;
    // The mesh pointer counts only for custom shapes, so primitives of one shape still group. A
    // negative determinant means the matrix mirrors the item; a batch has one mirrored flag, so
    // the two windings must not mix.
    const Key key{item.shape,
                  item.shape == MeshShape::Custom ? item.mesh.get() : nullptr,
                  LookIndex(material),
                  DetailOf(item),
                  glm::determinant(glm::mat3(item.world)) < 0.0f,
                  broad};
    // Batch numbers are dense and in order of first appearance, so they index firstOfKey,
    // broadBatch and keyStart_ directly.
    auto [found, added] = keyIndex_.try_emplace(key, static_cast<uint32_t>(firstOfKey.size()));
    if (added) {
      firstOfKey.push_back(&item);
      broadBatch.push_back(broad);
    }
    entries_.push_back({found->second, glm::dot(offset, offset), index, reach});
  }

  // Items by batch (a counting sort keeps list order within one), then nearest first.
  keyStart_.assign(firstOfKey.size() + 1, 0);
  // Counting one slot ahead lets the running sum yield start offsets: batches of 3, 1 and 2 items
  // give 0, 3, 4, 6, and batch k spans keyStart_[k] up to keyStart_[k + 1].
  for (const Entry& e : entries_) ++keyStart_[e.key + 1];
  for (size_t k = 1; k < keyStart_.size(); ++k) keyStart_[k] += keyStart_[k - 1];
  sorted_.resize(entries_.size());
  // Write cursors are a copy because keyStart_ is read again below.
  std::vector<uint32_t> next(keyStart_.begin(), keyStart_.end() - 1);
  for (const Entry& e : entries_) sorted_[next[e.key]++] = e;
  auto nearer = [](const Entry& a, const Entry& b) { return a.distance < b.distance; };
  struct Place {
    bool broad;
    float nearest;  // squared distance of the batch's nearest item
    uint32_t key;
    bool operator<(const Place& o) const {
      // false sorts before true, which puts broad batches last. The key settles equal distances,
      // so the order is fully determined.
      return std::tie(broad, nearest, key) < std::tie(o.broad, o.nearest, o.key);
    }
  };
  std::vector<Place> order;
  for (uint32_t k = 0; k < firstOfKey.size(); ++k) {
    auto begin = sorted_.begin() + keyStart_[k];
    auto end = sorted_.begin() + keyStart_[k + 1];
    std::stable_sort(begin, end, nearer);
    // A batch exists only once an item has been entered for it, so begin is valid, and after the
    // sort it is the nearest.
    order.push_back({broadBatch[k], begin->distance, k});
  }
  std::sort(order.begin(), order.end());

  instances.reserve(list.items.size());
  for (const Place& place : order) {
    const uint32_t k = place.key;
    const DrawItem& first = *firstOfKey[k];
    DrawBatch batch;
    // This is the first item in list order, not the nearest; shape, mesh, look, detail and winding
    // are the same throughout the batch.
    batch.item = &first;
    batch.material = first.material ? first.material.get() : &defaultMaterial;
    batch.detail = DetailOf(first);
    batch.mirrored = glm::determinant(glm::mat3(first.world)) < 0.0f;
    batch.first = instances.size();
    for (uint32_t e = keyStart_[k]; e < keyStart_[k + 1]; ++e) {
      const DrawItem& item = list.items[sorted_[e].item];
      instances.push_back(MakeInstance(item.world, item.shade));
      batch.farthest = std::max(batch.farthest, sorted_[e].reach);
    }
    batch.count = instances.size() - batch.first;
    opaque.push_back(batch);
  }

  // See-through items farthest first, each on its own.
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
  // The stable sort leaves items at equal distance in list order, so their blending order does not
  // depend on the sort.
  for (const Entry& e : seeThrough) {
    const DrawItem& item = list.items[e.item];
    DrawBatch batch;
    batch.item = &item;
    batch.material = item.material.get();
    batch.detail = DetailOf(item);
    batch.mirrored = glm::determinant(glm::mat3(item.world)) < 0.0f;
    batch.first = instances.size();
    batch.count = 1;
    batch.farthest = e.reach;
    instances.push_back(MakeInstance(item.world, item.shade));
    transparent.push_back(batch);
  }
}

}  // namespace engine
