/*
 * Keeps the list of scene names read from build.json and turns load and unload requests into work
 * done at a fixed point of the frame. A request only joins the queue with the current frame number
 * and hands back a shared operation the caller can poll. Step later takes the requests of earlier
 * frames, completes them in the order asked and marks each operation done. The main scene bypasses
 * the queue and is built at once. Listeners hear of a load after the scene is built and of an
 * unload before it is destroyed.
 */
#include "engine/content/scene_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/content_error.h"
#include "engine/content/content_system.h"
#include "engine/content/value_loaders.h"
#include "engine/scene/scene.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

// ---- the build list -------------------------------------------------------------

void SceneManager::ReadBuildList() {
  // The flag is set on the last line, after every check has passed, so a list that fails leaves
  // the old state alone and is read again on the next call.
  if (buildListRead_) return;
  ContentSystem& content = engine_.GetSystem<ContentSystem>();
  const nlohmann::json& json = content.DataDocument("", "build");
  const FieldContext ctx(content.Registry(), "build.json", "", nullptr);
  if (!json.is_object() || !json.contains("scenes"))
    ctx.Fail("expected {\"scenes\": [\"Main\", ...]}");
  for (auto& [key, value] : json.items()) {
    if (key != "scenes") ctx.Member(key).Fail("unknown key (expected \"scenes\")");
  }
  const FieldContext scenesField = ctx.Member("scenes");
  std::vector<std::string> names;
  // Indexing a const json object needs the key to be present; the contains check above guarantees
  // it.
  LoadValue(json["scenes"], scenesField, names);
  if (names.empty() || names.front() != kMainSceneName) {
    scenesField.Fail("the first scene (build index 0) must be \"" + std::string(kMainSceneName) +
                     "\"");
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const FieldContext at = scenesField.Element(i);
    if (!IsValidDocumentName(names[i])) at.Fail("\"" + names[i] + "\" cannot name a scene");
    // Searches only the entries before i, so the later of two equal names gets the error: in
    // ["Main", "Street", "Street"] element 2 finds its match at index 1 and fails.
    if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
        names.begin() + static_cast<std::ptrdiff_t>(i)) {
      at.Fail("the scene \"" + names[i] + "\" is listed twice");
    }
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a file system error is also
    // reported as a missing scene file, with its field.
    if (!std::filesystem::is_regular_file(content.Root() / "Scenes" / (names[i] + ".json"), ec)) {
      at.Fail("there is no Scenes/" + names[i] + ".json");
    }
  }
  buildList_ = std::move(names);
  buildListRead_ = true;
}

int SceneManager::SceneCountInBuild() {
  ReadBuildList();
  return static_cast<int>(buildList_.size());
}

const std::string& SceneManager::SceneNameAt(int buildIndex) {
  ReadBuildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    throw std::out_of_range("no scene at build index " + std::to_string(buildIndex) +
                            " (the build has " + std::to_string(buildList_.size()) + ")");
  }
  // The list does not change once it has been read, so the returned reference stays valid as long
  // as the manager lives.
  return buildList_[static_cast<size_t>(buildIndex)];
}

int SceneManager::BuildIndexOf(std::string_view name) {
  ReadBuildList();
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// ---- requests -------------------------------------------------------------------

std::shared_ptr<SceneOperation> SceneManager::Refused(std::string name) {
  auto operation = std::make_shared<SceneOperation>(std::move(name));
  // Done without success: a caller polling the operation sees the refusal at once, with no Step
  // needed.
  operation->done_ = true;
  return operation;
}

void SceneManager::CheckBuild() {
  ContentSystem& content = engine_.GetSystem<ContentSystem>();
  // Runs in build order and catches nothing, so the first scene that fails ends the check.
  for (int i = 0; i < SceneCountInBuild(); ++i)
    content.CheckScene(content.SceneDocument(SceneNameAt(i)));
}

void SceneManager::LoadMainScene() {
  if (mainLoaded_) {
    engine_.GetLog().Warning("the main scene is already loaded");
    return;
  }
  ContentSystem& content = engine_.GetSystem<ContentSystem>();
  // Fetched before the scene is created, so a document that cannot be read leaves no new scene
  // behind.
  const Document& document = content.SceneDocument(SceneNameAt(0));
  Scene* main = engine_.FindScene(kMainSceneName);
  if (!main) main = &engine_.CreateScene(std::string(kMainSceneName), 0);
  {
    // The inner block closes the batch before the scene becomes active and the listeners run.
    SceneTree::CreationBatch batch(engine_.GetSceneTree());
    content.BuildScene(document, *main);
  }
  engine_.SetActiveScene(*main);
  // Set only after a complete build; an exception above leaves it false.
  mainLoaded_ = true;
  Notify(true, *main);
}

std::shared_ptr<const SceneOperation> SceneManager::LoadSceneAdditive(int buildIndex) {
  const int count = SceneCountInBuild();
  // With three scenes in the build, 1 and 2 are accepted, while -1, 0 and 3 are refused.
  if (buildIndex <= 0 || buildIndex >= count) {
    engine_.GetLog().Error(
        "cannot load the scene at build index " + std::to_string(buildIndex) + ": " +
        (buildIndex == 0 ? "the main scene is loaded once, at start-up"
                         : "the build has " + std::to_string(count) + " scenes"));
    return Refused("");
  }
  auto operation = std::make_shared<SceneOperation>(SceneNameAt(buildIndex));
  // The queue and the caller share one operation, which is how the result reaches the caller.
  requests_.push_back({true, buildIndex, operation, engine_.GetTime().frameCount});
  return operation;
}

std::shared_ptr<const SceneOperation> SceneManager::UnloadScene(std::string_view name) {
  if (name == kMainSceneName) {
    engine_.GetLog().Warning("the main scene \"Main\" is never unloaded");
    return Refused(std::string(name));
  }
  // Whether the scene is loaded is not checked until the request completes, so an unload may be
  // queued right behind the load of the same scene.
  auto operation = std::make_shared<SceneOperation>(std::string(name));
  requests_.push_back({false, -1, operation, engine_.GetTime().frameCount});
  return operation;
}

void SceneManager::Step(Phase phase) {
  if (phase != Phase::SceneLoading || requests_.empty()) return;
  // Only requests of earlier frames: one made in this frame's input (a button) or while these
  // complete (by a listener, or OnCreate) waits for the next frame.
  const uint64_t frame = engine_.GetTime().frameCount;
  std::vector<Request> due;
  std::vector<Request> waiting;
  for (Request& request : requests_)
    (request.frame < frame ? due : waiting).push_back(std::move(request));
  // Replaced before anything completes: a listener that makes a request then appends to requests_,
  // not to the vector the loop below is walking.
  requests_ = std::move(waiting);
  for (const Request& request : due) {
    if (request.load) {
      CompleteLoad(request);
    } else {
      CompleteUnload(request);
    }
    // Set last, for success and failure alike, so a listener called during the completion still
    // sees IsDone() as false.
    request.operation->done_ = true;
  }
}

void SceneManager::CompleteLoad(const Request& request) {
  const std::string& name = request.operation->SceneName();
  ContentSystem& content = engine_.GetSystem<ContentSystem>();
  // Declared outside the try so that the handler can reach a scene that was created but only
  // partly built.
  Scene* scene = nullptr;
  try {
    const Document& document = content.SceneDocument(name);
    scene = &engine_.CreateScene(name, request.buildIndex);
    SceneTree::CreationBatch batch(engine_.GetSceneTree());
    content.BuildScene(document, *scene);
  } catch (const std::exception& error) {
    // Start-up checks the content (CheckBuild); a scene that still fails here is left out.
    engine_.GetLog().Error("cannot load the scene " + name + ": " + error.what());
    // The loaded listeners never heard of this scene, so the unloading listeners are not told
    // either.
    if (scene) engine_.UnloadScene(*scene);
    return;
  }
  request.operation->succeeded_ = true;
  Notify(true, *scene);
}

void SceneManager::CompleteUnload(const Request& request) {
  // This string belongs to the operation, not the scene, so it outlives the scene destroyed below.
  const std::string& name = request.operation->SceneName();
  Scene* scene = engine_.FindScene(name);
  if (!scene) {
    engine_.GetLog().Warning("cannot unload the scene " + name +
                             ": no scene of that name is loaded");
    return;
  }
  // Must come before the unload, while listeners can still use the scene's objects.
  Notify(false, *scene);
  engine_.UnloadScene(*scene);
  request.operation->succeeded_ = true;
}

int SceneManager::LoadedSceneCount() const {
  return static_cast<int>(engine_.LoadedScenes().size());
}

std::vector<std::string> SceneManager::LoadedSceneNames() const {
  std::vector<std::string> names;
  for (Scene* scene : engine_.LoadedScenes()) names.push_back(scene->Name());
  return names;
}

// ---- listeners ------------------------------------------------------------------

int SceneManager::AddSceneLoadedListener(SceneListener listener) {
  // Both kinds of listener draw from one counter, so an id alone is enough for RemoveListener; an
  // unknown id removes nothing.
  listeners_.push_back({nextListenerId_, true, std::move(listener)});
  return nextListenerId_++;
}

int SceneManager::AddSceneUnloadingListener(SceneListener listener) {
  listeners_.push_back({nextListenerId_, false, std::move(listener)});
  return nextListenerId_++;
}

void SceneManager::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void SceneManager::Notify(bool loaded, Scene& scene) {
  // Because of the copy, a listener removed during this round may still be called once, and one
  // added during it waits for the next event.
  const std::vector<Listener> listeners = listeners_;  // a listener may remove itself
  for (const Listener& listener : listeners) {
    if (listener.onLoaded != loaded) continue;
    // Caught per listener, so one that throws does not keep the rest from being called.
    try {
      listener.call(scene);
    } catch (const std::exception& error) {
      engine_.GetLog().Error("a scene " + std::string(loaded ? "loaded" : "unloading") +
                             " listener failed for " + scene.Name() + ": " + error.what());
    }
  }
}

}  // namespace engine
