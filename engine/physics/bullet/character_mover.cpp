// The capsule mover's collide-and-slide: sweep the capsule along the move, stop a skin's width
// short of what it meets, and carry on with the rest of the move along that surface.

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/bullet_math.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

constexpr int kMaxSlides = 4;
constexpr int kMaxPushOuts = 4;
constexpr btScalar kMinMove = 1e-6f;
constexpr btScalar kPenetrationSlop = 1e-4f;

// What the mover stands on and walks against: solid, not dynamic, on a layer it collides with.
bool Blocks(const btCollisionObject* candidate, const btCollisionObject* self, uint32_t mask) {
  if (candidate == self) return false;
  const WorldObject* object = BulletWorld::ObjectOf(candidate);
  if (!object || object->trigger || object->IsDynamicBody()) return false;
  const btBroadphaseProxy* proxy = candidate->getBroadphaseHandle();
  return proxy && (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btCollisionObject* selfObject, uint32_t layers, const btVector3& from,
                const btVector3& to)
      : ClosestConvexResultCallback(from, to),
        self(selfObject),
        mask(layers),
        direction((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, mask);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Surfaces the move leaves or runs along do not stop it.
    if (normal.dot(direction) > -kMinMove) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  const btCollisionObject* self;
  uint32_t mask;
  btVector3 direction;
};

// The deepest overlap of the mover with what blocks it, as the push that ends it.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* selfObject, uint32_t layers)
      : self(selfObject), mask(layers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, mask);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const btScalar depth = -point.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // The normal points from the second object towards the first.
    push = (a->getCollisionObject() == self ? point.m_normalWorldOnB : -point.m_normalWorldOnB) *
           depth;
    return 0;
  }

  const btCollisionObject* self;
  uint32_t mask;
  btScalar deepest = kPenetrationSlop;
  btVector3 push{0, 0, 0};
};

}  // namespace

uint32_t BulletWorld::MoveCharacter(CharacterController& controller, glm::vec3 delta) {
  if (!controller.InWorld()) return kCollidedNone;
  WorldObject* object = colliders_.at(controller.serial_).object;
  if (!object) return kCollidedNone;
  SyncIfPending();

  Transform& transform = controller.GetTransform();
  btCollisionObject& self = *object->object;
  const auto* shape = static_cast<const btConvexShape*>(self.getCollisionShape());
  const uint32_t mask = settings_.collisionMasks[static_cast<size_t>(object->layer)];
  const btVector3 offset = ToBullet(transform.Rotation() * controller.Center());
  btVector3 centre = ToBullet(transform.Position()) + offset;
  auto placeAt = [&](const btVector3& at) {
    self.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world_->updateSingleAabb(&self);
  };

  // Out of anything that moved into it since the last move.
  placeAt(centre);
  for (int i = 0; i < kMaxPushOuts; ++i) {
    OverlapCallback overlap(&self, mask);
    world_->contactTest(&self, overlap);
    if (overlap.deepest <= kPenetrationSlop) break;
    centre += overlap.push;
    placeAt(centre);
  }

  const btScalar groundCos = std::cos(glm::radians(controller.SlopeLimit()));
  const btScalar skin = controller.SkinWidth();
  uint32_t flags = kCollidedNone;
  btVector3 remaining = ToBullet(delta);
  for (int i = 0; i < kMaxSlides && remaining.length() > kMinMove; ++i) {
    const btVector3 to = centre + remaining;
    SweepCallback sweep(&self, mask, centre, to);
    world_->convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), centre),
                            btTransform(btQuaternion::getIdentity(), to), sweep, 0);
    if (!sweep.hasHit()) {
      centre = to;
      break;
    }
    const btScalar length = remaining.length();
    const btVector3 direction = remaining / length;
    const btScalar travel = std::max(btScalar(0), sweep.m_closestHitFraction * length - skin);
    centre += direction * travel;

    const btVector3 normal = sweep.m_hitNormalWorld.normalized();
    if (normal.y() >= groundCos) {
      flags |= kCollidedBelow;
    } else if (normal.y() <= -groundCos) {
      flags |= kCollidedAbove;
    } else {
      flags |= kCollidedSides;
    }
    // The rest of the move, without the part that goes into the surface.
    remaining = direction * (length - travel);
    remaining -= normal * remaining.dot(normal);
  }

  placeAt(centre);
  transform.SetPosition(ToGlm(centre - offset));
  object->syncedMatrix = transform.LocalToWorld();
  return flags;
}

}  // namespace engine
