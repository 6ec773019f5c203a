// Ray casts and sphere overlaps.

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/bullet_math.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Queries look at layers and trigger flags only, never at the collision matrix.
bool QuerySees(const btBroadphaseProxy* proxy, uint32_t layerMask, bool hitTriggers) {
  const auto* collision = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const WorldObject* object = BulletWorld::ObjectOf(collision);
  if (!object) return false;
  if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
  return hitTriggers || !object->trigger;
}

// Keeps the nearest hit. Returning the hit's fraction shortens the ray for the rest of the test,
// so a later hit replaces the stored one only by being no farther away.
struct NearestRayHit : btCollisionWorld::RayResultCallback {
  NearestRayHit(uint32_t layers, bool triggers) : layerMask(layers), hitTriggers(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QuerySees(proxy, layerMask, hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    m_closestHitFraction = result.m_hitFraction;
    // hasHit() looks at this field, so without it every ray would count as a miss.
    m_collisionObject = result.m_collisionObject;
    // Inside a compound, Bullet reports the child's index as the "triangle".
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    // A normal given in the object's own space needs only the rotation, as a direction has no
    // position.
    normal = normalInWorldSpace
                 ? result.m_hitNormalLocal
                 : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }

  uint32_t layerMask;
  bool hitTriggers;
  int part = -1;
  btVector3 normal{0, 0, 0};
};

// Gathers the colliders that the probe sphere touches. A collider is added once per contact point,
// so the list may hold duplicates, which OverlapSphere removes.
struct SphereOverlap : btCollisionWorld::ContactResultCallback {
  SphereOverlap(const btCollisionObject* probeObject, uint32_t layers, bool triggers)
      : probe(probeObject), layerMask(layers), hitTriggers(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QuerySees(proxy, layerMask, hitTriggers);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                           int indexA, const btCollisionObjectWrapper* b, int,
                           int indexB) override {
    if (point.getDistance() > 0) return 0;  // near, but not touching
    // Bullet may pass the probe as either side of the pair, so the other side's object and child
    // index have to be picked together.
    const bool probeIsA = a->getCollisionObject() == probe;
    const WorldObject* object = BulletWorld::ObjectOf((probeIsA ? b : a)->getCollisionObject());
    if (!object) return 0;
    if (Collider* collider = object->PartAt(probeIsA ? indexB : indexA)) found.push_back(collider);
    return 0;
  }

  const btCollisionObject* probe;
  uint32_t layerMask;
  bool hitTriggers;
  std::vector<Collider*> found;
};

}  // namespace

std::optional<RaycastHit> BulletWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                               float maxDistance, uint32_t layerMask,
                                               bool hitTriggers) {
  const float length = glm::length(direction);
  // The comparisons are negated so that NaN fails them too. An infinite maxDistance passes and is
  // cut to a finite length below.
  if (!Finite(origin) || !Finite(direction) || !(length > 1e-8f) || !(maxDistance > 0.0f)) {
    return std::nullopt;
  }
  SyncIfPending();
  // With a direction of length 1, reach and the reported distance are in world units whatever
  // length the caller passed.
  direction /= length;
  // An endless ray ends where the world's bounds end.
  float reach = maxDistance;
  if (!std::isfinite(reach)) {
    btVector3 low, high;
    broadphase_->getBroadphaseAabb(low, high);
    // On each axis, takes the farther of the two bounds from the origin; the length of that vector
    // reaches the farthest corner. With bounds from -10 to 10 on every axis and an origin at (20,
    // 0, 0), far is (30, 10, 10) and reach about 34.2.
    const glm::vec3 far = glm::max(glm::abs(ToGlm(low) - origin), glm::abs(ToGlm(high) - origin));
    reach = glm::length(far) + 1.0f;
  }
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction * reach);
  NearestRayHit callback(layerMask, hitTriggers);
  world_->rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;

  const WorldObject* object = ObjectOf(callback.m_collisionObject);
  Collider* collider = object ? object->PartAt(callback.part) : nullptr;
  if (!collider) return std::nullopt;
  RaycastHit hit;
  // The fraction is measured along the whole ray: 0.25 of a reach of 40 is a distance of 10.
  hit.distance = callback.m_closestHitFraction * reach;
  hit.point = origin + direction * hit.distance;
  hit.normal = glm::normalize(ToGlm(callback.normal));
  hit.collider = Ref<Collider>(collider);
  // For a collider that belongs to a rigidbody this is the body's object, which may differ from
  // the collider's own.
  hit.object = BodyObjectOf(*collider);
  return hit;
}

std::vector<Ref<Collider>> BulletWorld::OverlapSphere(glm::vec3 center, float radius,
                                                      uint32_t layerMask, bool hitTriggers) {
  // A radius of 0 is accepted and raised to 0.0001 below, which makes it a point query; a
  // negative, NaN or infinite one finds nothing.
  if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return {};
  SyncIfPending();
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe lives on the stack and is never added to the world; contactTest takes its shape and
  // pose directly.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  SphereOverlap callback(&probe, layerMask, hitTriggers);
  world_->contactTest(&probe, callback);

  // In the order the colliders first entered the world, each once.
  auto& found = callback.found;
  // Sorting by serial also puts repeats of a collider side by side, which std::unique needs, as it
  // drops only neighbouring duplicates. Sorting by pointer would do that too, but the order could
  // change from run to run.
  std::sort(found.begin(), found.end(),
            [](Collider* a, Collider* b) { return a->serial_ < b->serial_; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<Ref<Collider>> colliders;
  colliders.reserve(found.size());
  for (Collider* collider : found) colliders.emplace_back(collider);
  return colliders;
}

}  // namespace engine
