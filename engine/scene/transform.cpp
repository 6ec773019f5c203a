/*
 * Places a scene object relative to its parent and answers questions about world space. Only the
 * local position, rotation and scale are stored; the hierarchy is kept by the scene objects. World
 * values are worked out anew at each call by recursing up through the parents, so moving a parent
 * needs no update of its children. The world setters go the other way, turning a world value into
 * the parent's space before storing it.
 */
#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/scene/scene_object.h"

namespace engine {

const std::shared_ptr<LifeToken>& Transform::Token() const { return owner_.Token(); }

Transform* Transform::Parent() const {
  return owner_.parent_ ? &owner_.parent_->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_.SetParentObject(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

size_t Transform::ChildCount() const { return owner_.children_.size(); }

// An index past the last child throws std::out_of_range.
Transform& Transform::Child(size_t index) const {
  return owner_.children_.at(index)->GetTransform();
}

// Walks down one name at a time, taking the first child of that name that is not destroyed. An
// empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (auto& child : current->owner_.children_) {
      if (!child->IsDestroyed() && child->Name() == name) {
        next = &child->GetTransform();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

// A point is scaled first, then rotated, then moved, because the rightmost factor acts first.
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
  const Transform* parent = Parent();
  return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
  const Transform* parent = Parent();
  if (!parent) return localPosition_;
  return glm::vec3(parent->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

// Multiplied axis by axis, without regard to rotations between the levels.
glm::vec3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 world) {
  const Transform* parent = Parent();
  // Needs a parent matrix that can be inverted, so no scale of zero above.
  localPosition_ = parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(world, 1.0f)) : world;
}

void Transform::SetRotation(glm::quat world) {
  const Transform* parent = Parent();
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(glm::vec3 world, glm::quat rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  const float length = glm::length(forward);
  // A direction too short to normalise gives the identity.
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 z = forward / length;
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Looking straight up or down: any right axis perpendicular to the view will do.
    x = glm::cross(glm::abs(z.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), z);
  }
  x = glm::normalize(x);
  // Forward (0, 0, 1) with up (0, 1, 0) gives x (1, 0, 0) and y (0, 1, 0), the identity rotation.
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace engine
