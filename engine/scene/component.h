#pragma once
// Behaviour attached to a scene object. The engine calls the hooks below; a component overrides
// only those it needs.

#include <cstdint>

#include "engine/scene/engine_object.h"
#include "engine/scene/ref.h"

namespace engine {

class Collider;
class Engine;
class SceneObject;
class Transform;

// The other side of a contact that began this step.
struct Collision {
  Ref<Collider> collider;   // the other collider
  Ref<SceneObject> object;  // the object of its rigid body, or the collider's own object
};

class Component : public EngineObject {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  // A disabled component gets no frame hooks; its object may still be active.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Lifecycle hooks, called on the main loop.
  virtual void OnCreate() {}   // once, after the object and its siblings exist
  virtual void OnEnabled() {}  // each time it becomes active and enabled
  virtual void OnStart() {}    // once, before its first OnFrame
  // Every frame while active and enabled; OnLateFrame after every OnFrame and the routines.
  // The base versions tell the engine, the first time they run, that this component has no such
  // hook, so that it is not called again: an override must not call them.
  virtual void OnFrame() { frameHooks_ &= static_cast<uint8_t>(~kOnFrameHook); }
  virtual void OnLateFrame() { frameHooks_ &= static_cast<uint8_t>(~kOnLateFrameHook); }
  virtual void OnDisabled() {}   // each time it stops being active and enabled
  virtual void OnDestroyed() {}  // once, when it or its object is destroyed
  // Physics callbacks, delivered after the step.
  virtual void OnContactBegin(const Collision&) {}
  virtual void OnTriggerBegin(Ref<Collider>) {}

 protected:
  // For the classes a frame's drawing reads (renderers, particle systems, lights), from their
  // constructors: the scene tree keeps such components in a list of their own, so that drawing
  // looks at them alone rather than at every object and component.
  void ListForDrawing() { listedForDrawing_ = true; }

 private:
  friend class SceneObject;
  friend class SceneTree;
  static constexpr uint8_t kOnFrameHook = 1;
  static constexpr uint8_t kOnLateFrameHook = 2;
  SceneObject* owner_ = nullptr;
  uint8_t frameHooks_ = kOnFrameHook | kOnLateFrameHook;  // the frame hooks it may have
  bool enabled_ = true;
  bool created_ = false;  // OnCreate has run
  bool started_ = false;  // OnStart has run
  bool live_ = false;     // receives hooks (false for template assets)
  bool destroying_ = false;
  bool listedForDrawing_ = false;
  void MarkDestroyedNow() { MarkDestroyed(); }
};

}  // namespace engine
