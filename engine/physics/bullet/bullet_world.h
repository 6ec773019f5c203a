#pragma once
// The Bullet side of the physics system: one collision object per static collider, per
// character controller, per rigid body (its solid colliders as one shape) and per trigger or
// mesh of a rigid body. The components tell it when they enter and leave the world; the
// engine's physics phase calls Step.
//
// Filtering: every object's filter group is the bit of its layer and its mask the layers that
// layer collides with, so the broadphase applies the layer matrix. Pairs that can never matter
// are left out before they are made: static-static pairs, the parts of one rigid body, and a
// kinematic body against a solid static collider (neither can move the other). Kinematic
// objects never sleep, so kinematic-kinematic pairs, and kinematic bodies against triggers, are
// tested and report contacts.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/bullet/contact_tracker.h"
#include "engine/physics/bullet/shape_builder.h"
#include "engine/physics/physics_settings.h"
#include "engine/scene/ref.h"

namespace engine {

class CharacterController;
class Collider;
class Engine;
class Rigidbody;
class SceneObject;
struct RaycastHit;

// One collision object in the Bullet world.
struct WorldObject {
  enum class Kind {
    Static,    // a collider without a rigid body
    Mover,     // a character controller
    Body,      // a rigid body with its solid colliders
    Follower,  // a trigger or mesh collider of a rigid body, placed by its own transform
  };

  Kind kind = Kind::Static;
  uint64_t id = 0;
  Rigidbody* body = nullptr;         // Body and Follower
  SceneObject* source = nullptr;     // the object whose transform places it
  std::vector<Collider*> parts;      // by compound child index; at most one unless compound
  std::vector<Collider*> followers;  // Body: its Follower colliders
  std::vector<std::unique_ptr<ColliderShape>> partShapes;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;        // a rigid body with no solid collider
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Kind::Body
  glm::mat4 syncedMatrix{0.0f};               // the source's world matrix when last placed from it
  glm::vec3 scale{1.0f};                      // the object scale its shapes were built for
  // Body: each part's placement on the body object (the local matrices between them) when the
  // shapes were built; a part that moves, turns or scales on its body rebuilds them.
  std::vector<glm::mat4> partPlacements;
  // Body with a single collider: where that collider sits on the object. Bullet places the
  // collider itself, which spares a compound shape and puts the centre of mass at its centre.
  btTransform offset = btTransform::getIdentity();
  btTransform from;    // kinematic body: where this frame's steps start
  btTransform target;  // kinematic body: where they end
  int layer = 0;
  bool trigger = false;
  bool fresh = true;  // not placed from its transform since it was made

  Collider* PartAt(int childIndex) const;
  btRigidBody* RigidBody() const;
  bool IsKinematicBody() const;
  bool IsDynamicBody() const;
};

class BulletWorld {
 public:
  explicit BulletWorld(Engine& engine);
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  void Configure(const PhysicsSettings& settings);
  const PhysicsSettings& Settings() const { return settings_; }

  // ---- the components entering and leaving (bullet_world.cpp)
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // A shape parameter or the trigger flag changed.
  void RebuildCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  // Mass, kinematic, gravity or drag changed.
  void RebuildBody(Rigidbody& body);
  btRigidBody* FindBody(const Rigidbody& body) const;
  Ref<Rigidbody> BodyOf(const Collider& collider) const;

  // ---- stepping (world_step.cpp)
  void Step(float deltaTime);
  void SyncTransforms();

  // ---- queries (world_queries.cpp, character_mover.cpp)
  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    uint32_t layerMask, bool hitTriggers);
  std::vector<Ref<Collider>> OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                           bool hitTriggers);
  uint32_t MoveCharacter(CharacterController& controller, glm::vec3 delta);

  static WorldObject* ObjectOf(const btCollisionObject* object);

 private:
  // Whether two objects of the world may ever touch (see the filtering above).
  static bool MayTouch(const WorldObject& a, const WorldObject& b);

  // Lets kinematic objects meet, and keeps apart what never should.
  class PairDispatcher : public btCollisionDispatcher {
   public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  };
  // The layer matrix and MayTouch, before a pair is made.
  struct PairFilter : public btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  struct ColliderEntry {
    Collider* collider = nullptr;
    WorldObject* object = nullptr;  // null while it has nothing to collide with
  };

  struct ContactEvent {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
  };

  // placement (bullet_world.cpp)
  Rigidbody* NearestBody(const Collider& collider) const;
  void Place(Collider& collider);
  void Unplace(Collider& collider);
  WorldObject* MakeSingle(WorldObject::Kind kind, Collider& collider, Rigidbody* body);
  void BuildBodyObject(WorldObject& body);
  // Whether a part moved on its body, or the body's scale changed, since the shapes were built.
  bool PartsMovedOnBody(const WorldObject& body) const;
  void DestroyObject(WorldObject* object);
  void AddToWorld(WorldObject& object);
  void RemoveFromWorld(WorldObject& object);
  btTransform PoseOf(const Collider& collider) const;
  // Where the Bullet body of a rigid body's object goes.
  static btTransform ScenePoseOf(const WorldObject& body);

  // stepping (world_step.cpp)
  void SyncIfPending();
  void SyncFromScene(bool forStep);
  void SyncObject(WorldObject& object, bool forStep);
  void SyncFollowers();
  void WriteBackDynamicBodies();
  void CollectBegins(std::vector<ContactEvent>& events);
  void Deliver(const std::vector<ContactEvent>& events);
  void DeliverSide(const Ref<Collider>& self, const Ref<Collider>& other, bool trigger);
  Ref<SceneObject> BodyObjectOf(const Collider& collider) const;

  Engine& engine_;
  PhysicsSettings settings_;
  PairFilter pairFilter_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<PairDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  uint64_t nextColliderSerial_ = 1;
  uint64_t nextBodySerial_ = 1;
  uint64_t nextObjectId_ = 1;
  std::map<uint64_t, ColliderEntry> colliders_;               // by collider serial
  std::map<uint64_t, WorldObject*> bodies_;                   // by rigid body serial
  std::map<uint64_t, std::unique_ptr<WorldObject>> objects_;  // by object id, oldest first
  int followerCount_ = 0;

  ContactTracker tracker_;
  std::vector<ColliderPairKey> touchingBuffer_;  // CollectBegins' list, kept for its storage
  double accumulator_ = 0.0;
  bool pendingSync_ = false;
};

}  // namespace engine
