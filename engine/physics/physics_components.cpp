/*
 * Tells the component registry which members of the physics components can be set from content,
 * and through which setter. The collider types go through one helper that adds the members they
 * share, then chain their own. Values routed through setters get the same range checks and shape
 * rebuilds as calls from code.
 */
#include "engine/physics/physics_components.h"

#include "engine/content/component_registry.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Returns the type builder so that the caller can chain the members of the concrete collider.
template <class T>
TypeBuilder<T> RegisterCollider(ComponentRegistry& registry, std::string name) {
  auto type = registry.Register<T>(std::move(name));
  // The trigger flag and centre use setters because a live collider must be rebuilt when they
  // change. navArea is a plain field, since AppendNavGeometry reads it at the time it is called.
  type.Property("isTrigger", &Collider::SetTrigger)
      .Property("center", &Collider::SetCenter)
      .Field("navArea", &Collider::navArea);
  return type;
}
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.RegisterEnum<NavContribution>("NavContribution",
                                         {{"None", NavContribution::None},
                                          {"Walkable", NavContribution::Walkable},
                                          {"Obstacle", NavContribution::Obstacle}});
  RegisterCollider<BoxCollider>(registry, "BoxCollider").Property("size", &BoxCollider::SetSize);
  RegisterCollider<SphereCollider>(registry, "SphereCollider")
      .Property("radius", &SphereCollider::SetRadius);
  RegisterCollider<CapsuleCollider>(registry, "CapsuleCollider")
      .Property("radius", &CapsuleCollider::SetRadius)
      .Property("height", &CapsuleCollider::SetHeight);
  // Vertices and indices are read together because SetMesh checks each index against the vertex
  // count; setting them one at a time could not be validated.
  RegisterCollider<MeshCollider>(registry, "MeshCollider")
      .Custom("mesh", [](MeshCollider& collider, const nlohmann::json& value,
                         const FieldContext& ctx) {
        // {"vertices": [[x, y, z], ...], "indices": [0, 1, 2, ...]}
        if (!value.is_object()) ctx.Fail("expected an object with vertices and indices");
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> indices;
        // A missing member reads as an empty array, so an object with neither member gives a mesh
        // without triangles, which SetMesh accepts.
        LoadValue(value.value("vertices", nlohmann::json::array()), ctx.Member("vertices"),
                  vertices);
        LoadValue(value.value("indices", nlohmann::json::array()), ctx.Member("indices"), indices);
        // Reports a mesh that SetMesh rejects through the field context, keeping the original
        // message.
        try {
          collider.SetMesh(std::move(vertices), std::move(indices));
        } catch (const std::invalid_argument& e) {
          ctx.Fail(e.what());
        }
      });
  // The mover is a collider too, so it also takes the shared members. Its navArea has no effect,
  // because its AppendShape is empty.
  RegisterCollider<CharacterController>(registry, "CharacterController")
      .Property("radius", &CharacterController::SetRadius)
      .Property("height", &CharacterController::SetHeight)
      .Property("skinWidth", &CharacterController::SetSkinWidth)
      .Property("slopeLimit", &CharacterController::SetSlopeLimit);
  // Registered directly, since the helper's shared members belong to Collider.
  registry.Register<Rigidbody>("Rigidbody")
      .Property("mass", &Rigidbody::SetMass)
      .Property("isKinematic", &Rigidbody::SetKinematic)
      .Property("useGravity", &Rigidbody::SetUseGravity)
      .Property("drag", &Rigidbody::SetDrag)
      .Property("angularDrag", &Rigidbody::SetAngularDrag);
}

}  // namespace engine
