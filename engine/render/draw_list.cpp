#include "engine/render/draw_list.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "engine/fx/particle_system.h"
#include "engine/loop/engine.h"
#include "engine/render/blob_reach.h"
#include "engine/render/camera.h"
#include "engine/render/figure_renderer.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Whether a figure standing at `world`'s origin, `height` tall, may show on screen or may mark a
// surface on screen with its blob shadow: its bounds in any pose (lying down included) are a box
// of its height round its feet.
bool FigureMayShow(const Frustum& frustum, const glm::mat4& world, float height) {
  const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                glm::length(glm::vec3(world[2]))});
  const glm::vec3 feet(world[3]);
  const glm::vec3 reach(scale * height);
  return CasterOrBlobMayShow(frustum, feet - reach, feet + reach);
}

class Collector {
 public:
  explicit Collector(DrawList& list) : list_(list) {
    if (list.hasCamera) frustum_.emplace(list.projection * list.view);
  }

  void Add(Component& component) {
    switch (RoleOf(component)) {
      case Role::Mesh:
        AddMesh(static_cast<MeshRenderer&>(component));
        break;
      case Role::Figure:
        AddFigure(static_cast<FigureRenderer&>(component));
        break;
      case Role::Particles:
        AddParticles(static_cast<ParticleSystem&>(component));
        break;
      case Role::Light:
        AddLight(static_cast<Light&>(component));
        break;
      case Role::None:
        break;
    }
  }

 private:
  enum class Role { None, Mesh, Figure, Particles, Light };

  // What a component of this class adds to the list. Found by casting once per class a frame
  // and kept by the address of its type's record, rather than by four casts on every component.
  Role RoleOf(Component& component) {
    const std::type_info* type = &typeid(component);
    const auto [found, added] = roles_.try_emplace(type, Role::None);
    if (added) {
      if (dynamic_cast<MeshRenderer*>(&component)) {
        found->second = Role::Mesh;
      } else if (dynamic_cast<FigureRenderer*>(&component)) {
        found->second = Role::Figure;
      } else if (dynamic_cast<ParticleSystem*>(&component)) {
        found->second = Role::Particles;
      } else if (dynamic_cast<Light*>(&component)) {
        found->second = Role::Light;
      }
    }
    return found->second;
  }

  void AddMesh(MeshRenderer& renderer) {
    if (!renderer.visible) return;
    if (renderer.shape == MeshShape::Custom && !renderer.mesh) return;
    DrawItem item;
    item.shape = renderer.shape;
    item.mesh = renderer.shape == MeshShape::Custom ? renderer.mesh : nullptr;
    item.world = glm::scale(glm::translate(renderer.GetTransform().LocalToWorld(), renderer.center),
                            renderer.size);
    item.material = renderer.material;
    item.castShadows = renderer.castShadows;
    item.source = nextSource_++;
    list_.items.push_back(std::move(item));
  }

  void AddFigure(FigureRenderer& renderer) {
    if (!renderer.visible) return;
    const glm::mat4 world = renderer.GetTransform().LocalToWorld();
    const int source = nextSource_++;
    // Posing is most of a figure's cost, and in a big crowd most figures are off screen.
    if (frustum_ && !FigureMayShow(*frustum_, world, renderer.height)) return;
    for (const FigurePart& part : renderer.Pose()) {
      DrawItem item;
      item.shape = part.shape;
      item.world = world * part.local;
      item.material = renderer.material;
      item.shade = part.shade;
      item.castShadows = renderer.castShadows;
      item.source = source;
      list_.items.push_back(std::move(item));
    }
  }

  void AddParticles(const ParticleSystem& system) {
    const bool additive = system.blend == ParticleBlend::Additive;
    for (const Particle& particle : system.Particles()) {
      list_.sprites.push_back(
          {system.WorldPosition(particle), particle.size, particle.colour, additive});
    }
  }

  void AddLight(const Light& light) {
    if (lightFound_) return;
    lightFound_ = true;
    list_.lightDirection = light.GetTransform().Forward();
    list_.lightColour = light.colour * light.intensity;
    list_.ambient = light.ambient;
    list_.shadows = light.castShadows;
  }

  DrawList& list_;
  std::unordered_map<const std::type_info*, Role> roles_;
  std::optional<Frustum> frustum_;
  bool lightFound_ = false;
  int nextSource_ = 0;
};

}  // namespace

DrawList BuildDrawList(Engine& engine) {
  DrawList list;
  BuildDrawList(engine, list);
  return list;
}

void BuildDrawList(Engine& engine, DrawList& list) {
  std::vector<DrawItem> items = std::move(list.items);
  std::vector<SpriteItem> sprites = std::move(list.sprites);
  items.clear();
  sprites.clear();
  list = DrawList{};
  list.items = std::move(items);
  list.sprites = std::move(sprites);
  if (const Camera* camera = Camera::Main(engine)) {
    list.hasCamera = true;
    list.view = camera->ViewMatrix();
    list.projection = camera->ProjectionMatrix();
    list.cameraPosition = camera->GetTransform().Position();
    list.backgroundColour = camera->backgroundColour;
  }
  // The scene tree lists the components that draw, so the frame looks at those alone: walking
  // every object of a big crowd cost a cache miss or two per object and component.
  Collector collector(list);
  for (Component* component : engine.GetSceneTree().ComponentsForDrawing()) {
    if (component->IsActiveAndEnabled()) collector.Add(*component);
  }
}

}  // namespace engine
