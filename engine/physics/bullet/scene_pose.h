#pragma once
// Where the scene puts things, in Bullet's terms.

#include <LinearMath/btTransform.h>

#include "engine/physics/bullet/bullet_math.h"
#include "engine/physics/physics_settings.h"
#include "engine/scene/scene_object.h"

namespace engine {

// The object's layer; one outside 0-31 counts as layer 0.
inline int LayerOf(const SceneObject& object) {
  const int layer = object.Layer();
  return layer >= 0 && layer < kLayerCount ? layer : 0;
}

// The object's world position and rotation (its scale is baked into the shapes).
inline btTransform BodyPose(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  return ToBullet(t.Position(), t.Rotation());
}

}  // namespace engine
