#pragma once
// The content folder: project.json, data documents by folder, template documents with their inert
// trees, scene documents, and the component registry they are read with.
//
//   content/project.json        project settings; other modules read their sections
//   content/build.json          the scene build list (see scene_manager.h)
//   content/Scenes/<Name>.json  scene documents
//   content/Templates/<Name>.json  template documents
//   content/<Folder>/<Name>.json   data documents ("Levels")
//
// Everything is parsed once and cached. Bad content throws ContentError naming file and field.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/document.h"
#include "engine/content/document_builder.h"
#include "engine/loop/engine.h"
#include "engine/scene/ref.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

class ContentSystem : public System, private TemplateSource {
 public:
  explicit ContentSystem(Engine& engine);
  ~ContentSystem() override;

  // Opens a content folder and reads its project.json (an object). Called once, at start-up.
  void Open(const std::filesystem::path& root);
  bool IsOpen() const { return !root_.empty(); }
  const std::filesystem::path& Root() const { return root_; }
  const nlohmann::json& Project() const { return project_; }

  // Registrations must be made before documents that use them are read.
  ComponentRegistry& Registry() { return registry_; }
  const ComponentRegistry& Registry() const { return registry_; }

  // ---- data documents
  // <folder>/<name>.json as parsed JSON; `folder` may be empty for the content root.
  const nlohmann::json& DataDocument(std::string_view folder, std::string_view name);
  // The document names (without ".json") of a folder, in natural order: digit runs compare as
  // numbers, so "Level2" comes before "Level10". Empty when the folder does not exist.
  std::vector<std::string> ListDocuments(std::string_view folder) const;
  // A data document read as a registered record; it may name templates, not object paths.
  template <class T>
  T ReadRecord(std::string_view folder, std::string_view name) {
    T record{};
    LoadRecordDocument(folder, name, [&](const nlohmann::json& json, const FieldContext& ctx) {
      LoadValue(json, ctx, record);
    });
    return record;
  }

  // ---- templates
  // The inert root object of Templates/<name>.json, built on first use. No hooks run on it.
  Ref<SceneObject> TemplateRoot(std::string_view name);
  // The first T on a template's root ("the RunnerView of the runner template").
  template <class T>
  Ref<T> TemplateComponent(std::string_view name) {
    Ref<T> found = TemplateRoot(name)->FindComponent<T>();
    if (!found) {
      throw ContentError(TemplateFile(name), "",
                         "the template has no " + registry_.TypeName(typeid(T)) + " on its root");
    }
    return found;
  }
  // Builds every template of the Templates folder: start-up finds every broken one at once.
  void LoadAllTemplates();
  // Whether `object` is the inert root of a template.
  bool IsTemplateRoot(const SceneObject& object) const {
    return templatesByRoot_.contains(&object);
  }
  // "Templates/Runner.json" for the inert root of that template, for messages; empty for others.
  std::string TemplateFileOf(const SceneObject& object) const;
  // A fresh live copy of the template whose inert root is `templateRoot`, under `parent` or in the
  // active scene. Call inside a SceneTree::CreationBatch. Throws std::invalid_argument for an
  // object that is not a template root.
  SceneObject& BuildCopy(const SceneObject& templateRoot, Transform* parent);

  // ---- scenes
  const Document& SceneDocument(std::string_view name);
  // Builds a scene document's objects into `scene`. Call inside a SceneTree::CreationBatch.
  void BuildScene(const Document& document, Scene& scene);
  // Builds a scene document inertly and throws the objects away: a full check of its content.
  void CheckScene(const Document& document);

 private:
  struct Template {
    std::unique_ptr<Document> document;
    Ref<SceneObject> root;  // the inert tree, once built
    bool building = false;
  };

  // TemplateSource: the builder's way to other templates.
  const Document& TemplateDocument(std::string_view name, const FieldContext& ctx) override;
  SceneObject& TemplateRoot(std::string_view name, const FieldContext& ctx) override;

  // `referrer`, when set, is the field that names the template: its errors name that field.
  Template& FindOrCompileTemplate(std::string_view name, const FieldContext* referrer);
  Ref<SceneObject> BuildTemplate(std::string_view name, const FieldContext* referrer);
  void LoadRecordDocument(
      std::string_view folder, std::string_view name,
      const std::function<void(const nlohmann::json&, const FieldContext&)>& load);
  std::filesystem::path PathOf(std::string_view folder, std::string_view name) const;
  static std::string FileLabel(std::string_view folder, std::string_view name);
  static std::string TemplateFile(std::string_view name) { return FileLabel("Templates", name); }
  void RequireOpen() const;

  Engine& engine_;
  std::filesystem::path root_;
  nlohmann::json project_ = nlohmann::json::object();
  ComponentRegistry registry_;
  std::map<std::string, nlohmann::json, std::less<>> data_;  // by file label
  std::map<std::string, Template, std::less<>> templates_;   // by name
  std::unordered_map<const SceneObject*, std::string> templatesByRoot_;
  size_t templatesBeingBuilt_ = 0;  // inside each other, while fields name further templates
  std::map<std::string, std::unique_ptr<Document>, std::less<>> scenes_;  // by name
};

// Whether `name` may name a document: not empty, no path separators, not "." or "..".
bool IsValidDocumentName(std::string_view name);
// The order of ListDocuments.
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace engine
