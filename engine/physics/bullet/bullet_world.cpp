/*
 * Turns engine components into Bullet collision objects and keeps the two sides linked as
 * colliders and rigid bodies enter, change and leave. Place decides what a collider becomes: an
 * object of its own through MakeSingle, or a part of the nearest rigid body through
 * BuildBodyObject; Unplace reverses that. The objects_ map owns every WorldObject, while
 * colliders_ and bodies_ hold raw pointers into it, so those links must be cleared when an object
 * is destroyed. Each Bullet object carries its WorldObject as user pointer, which the two pair
 * filters read back to decide whether a pair may exist.
 */
#include "engine/physics/bullet/bullet_world.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/physics/bullet/bullet_math.h"
#include "engine/physics/bullet/scene_pose.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Where a collider sits on its body's object: the local matrices from the collider's object up
// to, not including, the body's. Exact, so an unmoved part compares equal frame after frame.
glm::mat4 PlacementOnBody(const Collider& part, const SceneObject& bodyObject) {
  // A collider on the body's own object skips the loop and gets the identity matrix.
  glm::mat4 placement(1.0f);
  for (const Transform* t = &part.Owner().GetTransform(); t && t != &bodyObject.GetTransform();
       t = t->Parent()) {
    // Parents multiply from the left. For a collider on C under B under the body, the first pass
    // gives C's local matrix, the second B * C.
    placement = t->LocalMatrix() * placement;
  }
  return placement;
}

// Triggers and meshes of a rigid body are separate objects that follow it.
bool FollowsBody(const Collider& collider) {
  // Judged from the collider's current trigger flag, so a changed flag can turn a part into a
  // follower or back once the collider is placed again.
  return collider.IsTrigger() || dynamic_cast<const MeshCollider*>(&collider) != nullptr;
}

// Serials are given on first entry and kept, so this order does not depend on how the hierarchy
// was walked.
void SortBySerial(std::vector<Collider*>& colliders, auto serialOf) {
  std::sort(colliders.begin(), colliders.end(),
            [&](Collider* a, Collider* b) { return serialOf(a) < serialOf(b); });
}

// How far ahead of a moving object its box in the broadphase tree reaches, in its half sizes.
constexpr btScalar kBroadphaseLookAhead = 1.0f;

}  // namespace

// ---- WorldObject -------------------------------------------------------------

Collider* WorldObject::PartAt(int childIndex) const {
  // Without a compound there is at most one part, so the index is ignored; a body with no solid
  // collider gives null.
  if (!compound) return parts.empty() ? nullptr : parts.front();
  if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) return nullptr;
  return parts[static_cast<size_t>(childIndex)];
}

// The cast holds because BuildBodyObject stores a btRigidBody for Kind::Body. Null for other
// kinds, and for a body whose Bullet object has not been built yet.
btRigidBody* WorldObject::RigidBody() const {
  return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr;
}

bool WorldObject::IsKinematicBody() const {
  return kind == Kind::Body && object && object->isKinematicObject();
}

bool WorldObject::IsDynamicBody() const {
  return kind == Kind::Body && object && !object->isStaticOrKinematicObject();
}

// ---- the world -----------------------------------------------------------------

bool BulletWorld::MayTouch(const WorldObject& a, const WorldObject& b) {
  // This covers static triggers too: two unmoving colliders form no pair, whether or not one is a
  // trigger.
  if (a.kind == WorldObject::Kind::Static && b.kind == WorldObject::Kind::Static) return false;
  // The null test matters: static colliders and character controllers have no body, and two nulls
  // would otherwise count as the same body.
  if (a.body && a.body == b.body) return false;  // parts of one rigid body
  // Neither can move the other, and neither is a trigger: a crowd standing on the street.
  auto solidStatic = [](const WorldObject& o) {
    return o.kind == WorldObject::Kind::Static && !o.trigger;
  };
  // IsKinematicBody is true for Kind::Body alone, so character controllers and followers still
  // pair with static colliders.
  if ((solidStatic(a) && b.IsKinematicBody()) || (solidStatic(b) && a.IsKinematicBody()))
    return false;
  return true;
}

// Repeats the MayTouch test for pairs that reach the dispatcher, then leaves the rest to Bullet's
// own rules, such as skipping two inactive objects.
bool BulletWorld::PairDispatcher::needsCollision(const btCollisionObject* a,
                                                 const btCollisionObject* b) {
  const WorldObject* oa = ObjectOf(a);
  const WorldObject* ob = ObjectOf(b);
  if (oa && ob && !MayTouch(*oa, *ob)) return false;
  return btCollisionDispatcher::needsCollision(a, b);
}

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                      btBroadphaseProxy* b) const {
  // Both sides must accept: each layer bit has to be in the other's mask, so a layer matrix filled
  // in on one side alone lets nothing through.
  if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
      (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
    return false;
  }
  const WorldObject* oa = ObjectOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const WorldObject* ob = ObjectOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  return !oa || !ob || MayTouch(*oa, *ob);
}

// The world keeps raw pointers to the dispatcher, broadphase, solver and configuration. They are
// declared before it in the class, so they are built first and destroyed after it.
BulletWorld::BulletWorld(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<PairDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
  // Only moving objects need their bounds refreshed each step; the rest are refreshed when
  // they are moved.
  world_->setForceUpdateAllAabbs(false);
  // New overlaps are looked for only around an object that left the box kept for it in the
  // tree, and that box reaches ahead of a moving object by its own half size, so a runner
  // crosses several steps before it is looked at again. A pass over the whole tree every step
  // would instead visit every overlapping pair, and a horde closing on one victim overlaps
  // itself many times over, though the layer matrix lets none of those pairs through.
  broadphase_->m_deferedcollide = false;
  broadphase_->setVelocityPrediction(kBroadphaseLookAhead);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter_);
  world_->setGravity(ToBullet(settings_.gravity));
}

BulletWorld::~BulletWorld() {
  // Objects leave the world while it still exists. Freeing them first would leave Bullet holding
  // dangling pointers.
  for (auto& [id, object] : objects_) RemoveFromWorld(*object);
  objects_.clear();
}

WorldObject* BulletWorld::ObjectOf(const btCollisionObject* object) {
  return object ? static_cast<WorldObject*>(object->getUserPointer()) : nullptr;
}

void BulletWorld::Configure(const PhysicsSettings& settings) {
  settings_ = settings;
  world_->setGravity(ToBullet(settings_.gravity));
  // Filters come from the layer matrix: re-enter every object under the new one.
  for (auto& [id, object] : objects_) {
    // A rigid body can be registered before its Bullet object is built; there is nothing to
    // re-enter then.
    if (!object->object) continue;
    RemoveFromWorld(*object);
    AddToWorld(*object);
  }
}

// Group and mask are fixed when an object enters Bullet, so a new layer or matrix takes effect on
// re-entry. A rigid body uses the layer of its own object for all its parts, whatever layers their
// objects have.
void BulletWorld::AddToWorld(WorldObject& object) {
  object.layer = LayerOf(*object.source);
  const int group = static_cast<int>(LayerBit(object.layer));
  const int mask = static_cast<int>(settings_.collisionMasks[static_cast<size_t>(object.layer)]);
  if (btRigidBody* body = object.RigidBody()) {
    // addRigidBody also applies world gravity and lists the body for simulation;
    // addCollisionObject would do neither.
    world_->addRigidBody(body, group, mask);
  } else {
    world_->addCollisionObject(object.object.get(), group, mask);
  }
}

void BulletWorld::RemoveFromWorld(WorldObject& object) {
  if (!object.object) return;
  if (btRigidBody* body = object.RigidBody()) {
    world_->removeRigidBody(body);
  } else {
    world_->removeCollisionObject(object.object.get());
  }
}

// Frees the WorldObject, so every pointer to it is invalid afterwards. Callers clear the collider
// entries that refer to it.
void BulletWorld::DestroyObject(WorldObject* object) {
  if (!object) return;
  RemoveFromWorld(*object);
  if (object->kind == WorldObject::Kind::Follower) --followerCount_;
  objects_.erase(object->id);
}

btTransform BulletWorld::PoseOf(const Collider& collider) const {
  const Transform& t = collider.Owner().GetTransform();
  const glm::quat rotation = t.Rotation();
  const glm::vec3 position = t.Position();
  if (dynamic_cast<const CharacterController*>(&collider)) {
    // Controllers stay upright and unscaled: the object's rotation turns the centre offset but not
    // the shape. With centre (0, 1, 0) on an unrotated object at the origin with scale 2, a
    // controller sits at y = 1, another collider at y = 2.
    return btTransform(btQuaternion::getIdentity(),
                       ToBullet(position + rotation * collider.Center()));
  }
  return ToBullet(position + rotation * (collider.Center() * t.LossyScale()), rotation);
}

// ---- colliders -------------------------------------------------------------------

void BulletWorld::AddCollider(Collider& collider) {
  if (collider.inWorld_) return;
  // Zero means no serial yet. Leaving and re-entering keeps the old number, and with it the
  // collider's place in the part order.
  if (collider.serial_ == 0) collider.serial_ = nextColliderSerial_++;
  collider.inWorld_ = true;
  // The entry must exist before Place, which looks it up with at().
  colliders_[collider.serial_] = ColliderEntry{&collider, nullptr};
  Place(collider);
}

void BulletWorld::RemoveCollider(Collider& collider) {
  if (!collider.inWorld_) return;
  // Unplace needs the entry, so it runs before the erase.
  Unplace(collider);
  colliders_.erase(collider.serial_);
  collider.inWorld_ = false;
  tracker_.Forget(collider.serial_);
}

// Goes through Place again instead of patching the shape, since a new trigger flag may change
// which kind of object the collider needs.
void BulletWorld::RebuildCollider(Collider& collider) {
  if (!collider.inWorld_) return;
  Unplace(collider);
  Place(collider);
}

// Starts at the collider's own object and walks up. Bodies that are not in the world are passed
// over, so a collider under one belongs to the next body above that is, or to none.
Rigidbody* BulletWorld::NearestBody(const Collider& collider) const {
  for (const SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      if (body && body->inWorld_) return body;
    }
  }
  return nullptr;
}

void BulletWorld::Place(Collider& collider) {
  ColliderEntry& entry = colliders_.at(collider.serial_);
  // Tested before the search for a body: a controller below a rigid body still gets its own object
  // and does not become a part.
  if (dynamic_cast<CharacterController*>(&collider)) {
    entry.object = MakeSingle(WorldObject::Kind::Mover, collider, nullptr);
    return;
  }
  Rigidbody* body = NearestBody(collider);
  if (!body) {
    entry.object = MakeSingle(WorldObject::Kind::Static, collider, nullptr);
    return;
  }
  // The lookup cannot miss, because NearestBody returns only bodies that are in the world.
  WorldObject& bodyObject = *bodies_.at(body->serial_);
  if (FollowsBody(collider)) {
    entry.object = MakeSingle(WorldObject::Kind::Follower, collider, body);
    // MakeSingle returns null when the collider yields no shape; such a collider keeps an entry
    // without an object and is not listed as a follower.
    if (entry.object) bodyObject.followers.push_back(&collider);
    return;
  }
  // The part is listed first, because the rebuild makes its shapes from this list.
  bodyObject.parts.push_back(&collider);
  entry.object = &bodyObject;
  BuildBodyObject(bodyObject);
}

void BulletWorld::Unplace(Collider& collider) {
  ColliderEntry& entry = colliders_.at(collider.serial_);
  WorldObject* object = entry.object;
  entry.object = nullptr;
  if (!object) return;
  // Decided by the existing object's kind, not the collider's current flags, so it still undoes
  // the right placement after the trigger flag has changed.
  if (object->kind == WorldObject::Kind::Body) {
    // The object belongs to the rigid body and outlives this part, so it is rebuilt without it
    // rather than destroyed.
    std::erase(object->parts, &collider);
    BuildBodyObject(*object);
    return;
  }
  if (object->kind == WorldObject::Kind::Follower && object->body) {
    if (auto it = bodies_.find(object->body->serial_); it != bodies_.end()) {
      std::erase(it->second->followers, &collider);
    }
  }
  DestroyObject(object);
}

// Makes the separate object for a static collider, a controller or a follower, and enters it in
// the world. Returns null, with nothing added, when no shape can be built.
WorldObject* BulletWorld::MakeSingle(WorldObject::Kind kind, Collider& collider, Rigidbody* body) {
  auto object = std::make_unique<WorldObject>();
  object->kind = kind;
  object->body = body;
  object->source = &collider.Owner();
  object->parts = {&collider};
  object->trigger = collider.IsTrigger();
  const Transform& transform = object->source->GetTransform();
  // Controllers ignore object scale, in step with PoseOf.
  object->scale = kind == WorldObject::Kind::Mover ? glm::vec3(1.0f) : transform.LossyScale();
  auto shape = BuildShape(collider, object->scale);
  if (!shape) return nullptr;

  auto collision = std::make_unique<btCollisionObject>();
  collision->setCollisionShape(shape->Get());
  // This address stays valid when the unique_ptr moves into objects_, since only the ownership
  // moves. The shape pointer above likewise stays good because partShapes keeps the shape.
  collision->setUserPointer(object.get());
  // Followers and controllers are kinematic: they are moved from outside and the solver does not
  // push them.
  int flags = kind == WorldObject::Kind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                : btCollisionObject::CF_KINEMATIC_OBJECT;
  // Overlaps are still detected, but they exert no force.
  if (object->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  collision->setCollisionFlags(flags);
  // Static objects rest; everything that moves must stay awake to keep meeting others.
  collision->forceActivationState(kind == WorldObject::Kind::Static ? ISLAND_SLEEPING
                                                                    : DISABLE_DEACTIVATION);
  const btTransform pose = PoseOf(collider);
  collision->setWorldTransform(pose);
  collision->setInterpolationWorldTransform(pose);
  object->syncedMatrix = transform.LocalToWorld();
  object->partShapes.push_back(std::move(shape));
  object->object = std::move(collision);

  object->id = nextObjectId_++;
  AddToWorld(*object);
  if (kind == WorldObject::Kind::Follower) ++followerCount_;
  pendingSync_ = true;
  WorldObject* raw = object.get();
  objects_.emplace(raw->id, std::move(object));
  return raw;
}

// ---- rigid bodies -----------------------------------------------------------------

void BulletWorld::AddBody(Rigidbody& body) {
  if (body.inWorld_) return;
  if (body.serial_ == 0) body.serial_ = nextBodySerial_++;
  // Set before the loop below, because NearestBody sees only bodies that are in the world.
  body.inWorld_ = true;
  auto owned = std::make_unique<WorldObject>();
  owned->kind = WorldObject::Kind::Body;
  owned->id = nextObjectId_++;
  owned->body = &body;
  owned->source = &body.Owner();
  WorldObject& object = *owned;
  objects_.emplace(object.id, std::move(owned));
  bodies_[body.serial_] = &object;

  // The colliders below that now belong to this body rather than to a static place or to a
  // body further up.
  for (const Ref<Collider>& ref : body.Owner().FindComponentsInChildren<Collider>()) {
    Collider* collider = ref.TryGet();
    if (!collider || !collider->inWorld_ || dynamic_cast<CharacterController*>(collider)) continue;
    // Colliders under a deeper body stay with that body.
    if (NearestBody(*collider) != &body) continue;
    // Takes the collider from its static object or from a body further up, which is rebuilt
    // without it.
    Unplace(*collider);
    ColliderEntry& entry = colliders_.at(collider->serial_);
    if (FollowsBody(*collider)) {
      entry.object = MakeSingle(WorldObject::Kind::Follower, *collider, &body);
      if (entry.object) object.followers.push_back(collider);
    } else {
      // Parts are only collected here; the one build after the loop makes the shapes for all of
      // them together.
      object.parts.push_back(collider);
      entry.object = &object;
    }
  }
  BuildBodyObject(object);
}

void BulletWorld::RemoveBody(Rigidbody& body) {
  if (!body.inWorld_) return;
  WorldObject* object = bodies_.at(body.serial_);
  if (btRigidBody* rigid = object->RigidBody()) {
    // Saved on the component because the Bullet body is about to go; BuildBodyObject starts from
    // these values if the body is added again.
    body.velocity_ = ToGlm(rigid->getLinearVelocity());
    body.angularVelocity_ = ToGlm(rigid->getAngularVelocity());
  }
  // A copy, since the list dies with the object below.
  std::vector<Collider*> released = object->parts;
  for (Collider* follower : object->followers) {
    ColliderEntry& entry = colliders_.at(follower->serial_);
    // DestroyObject rather than Unplace, which would erase from the follower list during this
    // loop.
    DestroyObject(entry.object);
    entry.object = nullptr;
    released.push_back(follower);
  }
  for (Collider* part : object->parts) colliders_.at(part->serial_).object = nullptr;
  // The body must be out of the map and marked as gone before Place runs, or NearestBody would
  // find it again.
  bodies_.erase(body.serial_);
  body.inWorld_ = false;
  DestroyObject(object);

  // Its colliders become static, or parts of a body further up.
  SortBySerial(released, [](Collider* c) { return c->serial_; });
  for (Collider* collider : released) Place(*collider);
}

// Remakes the Bullet body while keeping its pose and motion. Followers are objects of their own
// and stay as they are.
void BulletWorld::RebuildBody(Rigidbody& body) {
  if (!body.inWorld_) return;
  BuildBodyObject(*bodies_.at(body.serial_));
}

// Do not keep the result: each rebuild replaces the Bullet body.
btRigidBody* BulletWorld::FindBody(const Rigidbody& body) const {
  if (!body.inWorld_) return nullptr;
  auto it = bodies_.find(body.serial_);
  return it == bodies_.end() ? nullptr : it->second->RigidBody();
}

Ref<Rigidbody> BulletWorld::BodyOf(const Collider& collider) const {
  if (!collider.inWorld_) return Ref<Rigidbody>(NearestBody(collider));
  const ColliderEntry& entry = colliders_.at(collider.serial_);
  if (entry.object && entry.object->body) return Ref<Rigidbody>(entry.object->body);
  // Reached by colliders without an object and by those whose object has no body, so a controller
  // below a rigid body reports that body without being part of it.
  return Ref<Rigidbody>(NearestBody(collider));
}

btTransform BulletWorld::ScenePoseOf(const WorldObject& body) {
  return BodyPose(*body.source) * body.offset;
}

bool BulletWorld::PartsMovedOnBody(const WorldObject& object) const {
  if (object.source->GetTransform().LossyScale() != object.scale) return true;
  // Guards the indexed comparison below against lists of different length.
  if (object.partPlacements.size() != object.parts.size()) return true;
  for (size_t i = 0; i < object.parts.size(); ++i) {
    if (PlacementOnBody(*object.parts[i], *object.source) != object.partPlacements[i]) return true;
  }
  return false;
}

// Makes the Bullet body anew from the rigid body's settings and its current parts, keeping
// its place and motion.
void BulletWorld::BuildBodyObject(WorldObject& object) {
  Rigidbody& body = *object.body;
  const btTransform objectPose = BodyPose(*object.source);
  btTransform objectAt = objectPose;    // where the old body had the object
  btTransform objectFrom = objectPose;  // ... and where its last step began
  // Used when no Bullet body exists yet; otherwise the old body's velocities replace them.
  btVector3 linear = ToBullet(body.velocity_);
  btVector3 angular = ToBullet(body.angularVelocity_);
  if (btRigidBody* old = object.RigidBody()) {
    // The scene places kinematic bodies, and dynamic ones that were moved by hand.
    const bool placedByScene = old->isKinematicObject() ||
                               object.syncedMatrix != object.source->GetTransform().LocalToWorld();
    // Leads from the collider's frame back to the object's, using the old offset before it is
    // reset. Unrotated, with the collider 1 above the object and the body at y = 5, the object is
    // at y = 4; a new offset of 3 then puts the new body at y = 7.
    const btTransform undo = object.offset.inverse();
    if (!placedByScene) objectAt = old->getWorldTransform() * undo;
    objectFrom = old->getInterpolationWorldTransform() * undo;
    linear = old->getLinearVelocity();
    angular = old->getAngularVelocity();
    // Has to happen before the reset below frees the object that Bullet still lists.
    RemoveFromWorld(object);
  }
  // The collision object goes before the shapes it points to, and the compound before its
  // children.
  object.object.reset();
  object.compound.reset();
  object.empty.reset();
  object.partShapes.clear();
  object.offset = btTransform::getIdentity();

  // Parts, placements, shapes and offsets share one index from here on, and PartAt relies on it
  // matching the compound's child index.
  SortBySerial(object.parts, [](Collider* c) { return c->serial_; });
  object.scale = object.source->GetTransform().LossyScale();
  object.partPlacements.clear();
  for (Collider* part : object.parts)
    object.partPlacements.push_back(PlacementOnBody(*part, *object.source));
  std::vector<btTransform> offsets;
  for (Collider* part : object.parts) {
    object.partShapes.push_back(BuildShape(*part, part->Owner().GetTransform().LossyScale()));
    offsets.push_back(objectPose.inverse() * PoseOf(*part));
  }
  btCollisionShape* shape = nullptr;
  if (object.parts.empty()) {
    // Bullet needs a shape even for a body without solid colliders.
    object.empty = std::make_unique<btEmptyShape>();
    shape = object.empty.get();
  } else if (object.parts.size() == 1) {
    shape = object.partShapes.front()->Get();
    // A compound leaves the offset at identity and carries the placements in its children instead.
    object.offset = offsets.front();
  } else {
    object.compound =
        std::make_unique<btCompoundShape>(true, static_cast<int>(object.parts.size()));
    for (size_t i = 0; i < object.parts.size(); ++i) {
      object.compound->addChildShape(offsets[i], object.partShapes[i]->Get());
    }
    shape = object.compound.get();
  }
  const btTransform pose = objectAt * object.offset;
  const btTransform interpolation = objectFrom * object.offset;

  const bool kinematic = body.IsKinematic();
  // Bullet treats zero mass as immovable.
  const btScalar mass = kinematic ? btScalar(0) : btScalar(body.Mass());
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (object.parts.empty()) {
      // A solid ball has 0.4 * m * r², and 0.4 * 0.25 is 0.1, so a mass of 10 gives 1 on each
      // axis. Zero inertia would keep the body from turning.
      inertia = btVector3(1, 1, 1) * mass * btScalar(0.1);  // as a ball of radius 0.5
    } else {
      shape->calculateLocalInertia(mass, inertia);
    }
  }
  // There is no motion state, so the pose is set directly further down.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_linearDamping = body.Drag();
  info.m_angularDamping = body.AngularDrag();
  auto rigid = std::make_unique<btRigidBody>(info);
  rigid->setUserPointer(&object);
  if (kinematic) {
    rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rigid->setLinearVelocity(linear);
    rigid->setAngularVelocity(angular);
    // Fast small bodies are swept so that they do not pass through thin walls.
    btVector3 low, high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    // The shortest side of the bounds is what could slip through a wall. At 0.4, sweeping starts
    // once a step moves the body more than 0.2, with a sphere of radius 0.1.
    const btScalar extent = size[size.minAxis()];
    if (!object.parts.empty() && extent > 0) {
      rigid->setCcdMotionThreshold(extent * btScalar(0.5));
      rigid->setCcdSweptSphereRadius(extent * btScalar(0.25));
    }
  }
  if (!body.UseGravity()) {
    // Must be set before AddToWorld, because addRigidBody gives world gravity to bodies without
    // this flag; it also shields the body from later changes in Configure.
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid->setGravity(btVector3(0, 0, 0));
  }
  rigid->setWorldTransform(pose);
  rigid->setInterpolationWorldTransform(interpolation);
  object.from = interpolation;
  object.target = pose;
  object.object = std::move(rigid);
  // Records the scene matrix of this build. If it still matches at the next rebuild, a dynamic
  // body's pose is taken from Bullet, not from the scene.
  object.syncedMatrix = object.source->GetTransform().LocalToWorld();
  // Comes after shape, flags and pose are set, since Bullet reads them on entry to file the object
  // and compute its bounds.
  AddToWorld(object);
  pendingSync_ = true;
}

}  // namespace engine
