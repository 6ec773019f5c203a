#pragma once
// A scene: a named set of root objects. The main scene and the level scenes are live; an asset
// scene holds the inert objects of templates, which get no hooks.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex, bool isAsset);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  bool IsAsset() const { return isAsset_; }
  Engine& GetEngine() const { return engine_; }

  SceneObject& CreateRoot(std::string name);
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

 private:
  friend class SceneObject;
  friend class SceneTree;
  Engine& engine_;
  std::string name_;
  int buildIndex_;
  bool isAsset_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
