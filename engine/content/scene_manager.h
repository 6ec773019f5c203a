#pragma once
// Scenes by build index. content/build.json lists the scene names in build order:
//   {"scenes": ["Main", "Street", "Rooftops"]}
// "Main" is build index 0: it is built at start-up by LoadMainScene and never unloaded. Other
// scenes load additively: a request completes in a later frame, in the SceneLoading phase, when
// the scene document Scenes/<Name>.json is built; an unload by name completes then too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/loop/engine.h"

namespace engine {

class Scene;

inline constexpr std::string_view kMainSceneName = "Main";

// What became of a requested load or unload.
class SceneOperation {
 public:
  explicit SceneOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
  const std::string& SceneName() const { return sceneName_; }
  bool IsDone() const { return done_; }
  bool Succeeded() const { return succeeded_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  bool done_ = false;
  bool succeeded_ = false;
};

class SceneManager : public System {
 public:
  explicit SceneManager(Engine& engine);
  void Step(Phase phase) override;

  // ---- the build list (read from the open content folder on first use; ContentError if broken)
  int SceneCountInBuild();
  const std::string& SceneNameAt(int buildIndex);  // std::out_of_range outside the build
  int BuildIndexOf(std::string_view name);         // -1 when the build has no such scene

  // Builds every scene of the build once, inertly, and throws away the result: start-up finds
  // every broken scene document (syntax, types, paths, templates) before play. Throws ContentError.
  void CheckBuild();

  // ---- loading and unloading
  // Builds the "Main" scene now and makes it the active scene. Throws ContentError.
  void LoadMainScene();
  // Requests an additive load; refused (with a log line) outside the build or for "Main".
  std::shared_ptr<const SceneOperation> LoadSceneAdditive(int buildIndex);
  // Requests the unload of the first loaded scene of that name; "Main" is refused with a log line.
  std::shared_ptr<const SceneOperation> UnloadScene(std::string_view name);

  int LoadedSceneCount() const;
  std::vector<std::string> LoadedSceneNames() const;

  // ---- listeners (navigation bakes a scene once it is loaded)
  using SceneListener = std::function<void(Scene&)>;
  // After a scene was built and its components' OnCreate ran. Returns an id for RemoveListener.
  int AddSceneLoadedListener(SceneListener listener);
  // Just before a scene's objects are destroyed by an unload.
  int AddSceneUnloadingListener(SceneListener listener);
  void RemoveListener(int id);

 private:
  struct Request {
    bool load;
    int buildIndex;  // for a load
    std::shared_ptr<SceneOperation> operation;
    uint64_t frame;  // when it was asked for: it completes in a later frame
  };
  struct Listener {
    int id;
    bool onLoaded;
    SceneListener call;
  };

  void ReadBuildList();
  void CompleteLoad(const Request& request);
  void CompleteUnload(const Request& request);
  void Notify(bool loaded, Scene& scene);
  static std::shared_ptr<SceneOperation> Refused(std::string name);

  Engine& engine_;
  bool buildListRead_ = false;
  std::vector<std::string> buildList_;
  bool mainLoaded_ = false;
  std::vector<Request> requests_;
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
