// Stepping: placing Bullet objects from the scene, the fixed steps, writing dynamic bodies back,
// and telling components which contacts and trigger entries began.

#include <cmath>

#include "engine/loop/engine.h"
#include "engine/physics/bullet/bullet_math.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/scene_pose.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

btTransform Interpolate(const btTransform& from, const btTransform& to, btScalar t) {
  return btTransform(from.getRotation().slerp(to.getRotation(), t),
                     from.getOrigin().lerp(to.getOrigin(), t));
}

// A little slack so that a frame of exactly 1/60 s always makes one step.
constexpr double kStepSlack = 1e-6;

}  // namespace

void BulletWorld::SyncTransforms() { SyncFromScene(false); }

void BulletWorld::SyncIfPending() {
  if (pendingSync_) SyncFromScene(false);
}

void BulletWorld::SyncFromScene(bool forStep) {
  pendingSync_ = false;
  for (auto& [id, object] : objects_) SyncObject(*object, forStep);
}

// Brings one Bullet object to where its scene object is. Kinematic bodies only get their target
// when a step follows, which moves them there gradually.
void BulletWorld::SyncObject(WorldObject& object, bool forStep) {
  if (!object.object) return;
  if (LayerOf(*object.source) != object.layer) {
    RemoveFromWorld(object);
    AddToWorld(object);
  }
  if (object.kind == WorldObject::Kind::Body && PartsMovedOnBody(object)) BuildBodyObject(object);
  btCollisionObject& collision = *object.object;
  if (object.IsKinematicBody()) {
    object.target = ScenePoseOf(object);
    if (object.fresh) collision.setInterpolationWorldTransform(object.target);
    object.fresh = false;
    if (!forStep) {
      collision.setWorldTransform(object.target);
      world_->updateSingleAabb(&collision);
    }
    return;
  }
  const glm::mat4 matrix = object.source->GetTransform().LocalToWorld();
  if (!object.fresh && matrix == object.syncedMatrix) return;
  object.fresh = false;
  object.syncedMatrix = matrix;

  if (object.kind == WorldObject::Kind::Body) {
    // A dynamic body moved by hand: it continues from there.
    const btTransform pose = ScenePoseOf(object);
    collision.setWorldTransform(pose);
    collision.setInterpolationWorldTransform(pose);
    collision.activate(true);
  } else {
    const glm::vec3 scale = object.source->GetTransform().LossyScale();
    if (object.kind != WorldObject::Kind::Mover && scale != object.scale) {
      if (auto shape = BuildShape(*object.parts.front(), scale)) {
        RemoveFromWorld(object);
        object.scale = scale;
        collision.setCollisionShape(shape->Get());
        object.partShapes.front() = std::move(shape);
        AddToWorld(object);
      }
    }
    const btTransform pose = PoseOf(*object.parts.front());
    collision.setWorldTransform(pose);
    collision.setInterpolationWorldTransform(pose);
  }
  world_->updateSingleAabb(&collision);
}

void BulletWorld::SyncFollowers() {
  if (followerCount_ == 0) return;
  for (auto& [id, object] : objects_) {
    if (object->kind == WorldObject::Kind::Follower) SyncObject(*object, true);
  }
}

void BulletWorld::WriteBackDynamicBodies() {
  for (auto& [serial, object] : bodies_) {
    if (!object->IsDynamicBody() || !object->object->isActive()) continue;
    const btTransform pose = object->object->getWorldTransform() * object->offset.inverse();
    Transform& transform = object->source->GetTransform();
    transform.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    object->syncedMatrix = transform.LocalToWorld();
  }
}

void BulletWorld::Step(float deltaTime) {
  SyncFromScene(true);
  tracker_.BeginFrame();

  accumulator_ += std::max(0.0f, deltaTime);
  const double step = PhysicsWorld::kFixedStep;
  int steps = static_cast<int>(std::floor((accumulator_ + kStepSlack) / step));
  if (steps > PhysicsWorld::kMaxStepsPerFrame) {
    steps = PhysicsWorld::kMaxStepsPerFrame;
    accumulator_ = 0.0;
  } else {
    accumulator_ = std::max(0.0, accumulator_ - steps * step);
  }

  for (auto& [serial, object] : bodies_) {
    if (object->IsKinematicBody()) object->from = object->object->getInterpolationWorldTransform();
  }
  std::vector<ContactEvent> events;
  for (int i = 0; i < steps; ++i) {
    // Kinematic bodies travel to their targets over the frame's steps, so that their speed
    // (which they hand on to what they push) is the speed they were moved at.
    const btScalar t = btScalar(i + 1) / btScalar(steps);
    for (auto& [serial, object] : bodies_) {
      if (object->IsKinematicBody()) {
        object->object->setWorldTransform(Interpolate(object->from, object->target, t));
      }
    }
    world_->stepSimulation(PhysicsWorld::kFixedStep, 0, PhysicsWorld::kFixedStep);
    WriteBackDynamicBodies();
    SyncFollowers();
    CollectBegins(events);
  }
  if (steps == 0) {
    for (auto& [serial, object] : bodies_) {
      if (!object->IsKinematicBody()) continue;
      object->object->setWorldTransform(object->target);
      world_->updateSingleAabb(object->object.get());
    }
  }
  Deliver(events);
}

// The pairs touching after this step: a contact point at distance <= 0 (a manifold alone, or a
// point kept within the breaking distance, is not a contact). One key per pair: a manifold
// between two single colliders is one pair whatever its points; only compound bodies tell
// their parts apart by the points' child indices.
void BulletWorld::CollectBegins(std::vector<ContactEvent>& events) {
  std::vector<ColliderPairKey>& touching = touchingBuffer_;
  touching.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const WorldObject* a = ObjectOf(manifold->getBody0());
    const WorldObject* b = ObjectOf(manifold->getBody1());
    if (!a || !b) continue;
    const bool single = !a->compound && !b->compound;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > 0) continue;
      const Collider* ca = a->PartAt(point.m_index0);
      const Collider* cb = b->PartAt(point.m_index1);
      if (!ca || !cb || ca == cb) continue;
      const ColliderPairKey key = MakePairKey(ca->serial_, cb->serial_);
      if (single) {
        touching.push_back(key);
        break;
      }
      if (touching.empty() || touching.back() != key) touching.push_back(key);
    }
  }
  for (const ColliderPairKey& key : tracker_.Update(touching)) {
    Collider* a = colliders_.at(key.first).collider;
    Collider* b = colliders_.at(key.second).collider;
    events.push_back(
        ContactEvent{Ref<Collider>(a), Ref<Collider>(b), a->IsTrigger() || b->IsTrigger()});
  }
}

Ref<SceneObject> BulletWorld::BodyObjectOf(const Collider& collider) const {
  Ref<Rigidbody> body = BodyOf(collider);
  if (Rigidbody* b = body.TryGet()) return Ref<SceneObject>(&b->Owner());
  return Ref<SceneObject>(&collider.Owner());
}

// Callbacks run after the step, with no step or manifold walk under way, so they may switch
// colliders off, destroy objects or make new ones. An event whose collider has gone or was
// switched off in the meantime is dropped.
void BulletWorld::Deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& event : events) {
    DeliverSide(event.a, event.b, event.trigger);
    DeliverSide(event.b, event.a, event.trigger);
  }
}

void BulletWorld::DeliverSide(const Ref<Collider>& self, const Ref<Collider>& other, bool trigger) {
  const Collider* s = self.TryGet();
  const Collider* o = other.TryGet();
  if (!s || !o || !s->InWorld() || !o->InWorld()) return;

  std::vector<Ref<SceneObject>> targets{Ref<SceneObject>(&s->Owner())};
  Ref<SceneObject> bodyObject = BodyObjectOf(*s);
  if (!(bodyObject == targets.front())) targets.push_back(bodyObject);
  const Collision collision{other, BodyObjectOf(*o)};

  for (const Ref<SceneObject>& target : targets) {
    const SceneObject* object = target.TryGet();
    if (!object) continue;
    for (const Ref<Component>& ref : object->FindComponents<Component>()) {
      Component* component = ref.TryGet();
      if (!component || !component->IsActiveAndEnabled()) continue;
      if (trigger) {
        engine_.Guarded(*component, "OnTriggerBegin", [&] { component->OnTriggerBegin(other); });
      } else {
        engine_.Guarded(*component, "OnContactBegin",
                        [&] { component->OnContactBegin(collision); });
      }
    }
  }
}

}  // namespace engine
