/*
 * Holds a scene's root objects by unique_ptr, so the reference CreateRoot returns stays valid when
 * the list grows.
 */
#include "engine/scene/scene.h"

#include "engine/scene/scene_object.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex, bool isAsset)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), isAsset_(isAsset) {}

// Defined here because destroying roots_ needs the complete SceneObject type.
Scene::~Scene() = default;

SceneObject& Scene::CreateRoot(std::string name) {
  roots_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  return *roots_.back();
}

}  // namespace engine
