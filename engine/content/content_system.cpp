/*
 * Reads JSON documents from one content folder on first use and keeps the results for later calls.
 * Open must succeed first; the document lookups check this through RequireOpen. A template goes
 * from file to JSON to a compiled Document to an inert object tree among the engine's assets, and
 * BuildTemplate is entered again when a field names a further template. templates_ holds these
 * stages by name, while templatesByRoot_ leads from a root object back to its name, so that
 * BuildCopy can find the Document to build from. Scenes are cached only as Documents, and each
 * build makes new objects from them.
 */
#include "engine/content/content_system.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/content/content_error.h"
#include "engine/content/content_limits.h"
#include "engine/content/field_context.h"
#include "engine/content/json_file.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

constexpr std::string_view kTemplates = "Templates";
constexpr std::string_view kScenes = "Scenes";

// Unlike std::isdigit, this also takes negative char values, which the bytes of non-ASCII names
// have where char is signed.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A data document may name templates but holds no objects of its own.
class DataResolver : public ReferenceResolver {
 public:
  explicit DataResolver(TemplateSource& templates) : templates_(templates) {}
  // There is nothing to return here, so this relies on Fail leaving by exception.
  SceneObject& ObjectAt(std::string_view, const FieldContext& ctx) override {
    ctx.Fail("a data document holds no objects to refer to by path");
  }
  SceneObject& TemplateRoot(std::string_view name, const FieldContext& ctx) override {
    return templates_.TemplateRoot(name, ctx);
  }

 private:
  TemplateSource& templates_;
};

}  // namespace

bool IsValidDocumentName(std::string_view name) {
  // The length 3 is spelled out because the set ends in a NUL character, at which a view made from
  // the bare literal would stop.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool NaturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Compare the numbers: without leading zeros, the longer is larger, else digit by digit.
      size_t ia = i, jb = j;
      while (ia < a.size() && a[ia] == '0') ++ia;
      while (jb < b.size() && b[jb] == '0') ++jb;
      size_t ea = ia, eb = jb;
      while (ea < a.size() && IsDigit(a[ea])) ++ea;
      while (eb < b.size() && IsDigit(b[eb])) ++eb;
      // Lengths are compared instead of parsed values, so a digit run too long for an integer
      // still orders correctly. For "Level2" and "Level10" this compares 1 with 2 and puts
      // "Level2" first.
      if (ea - ia != eb - jb) return ea - ia < eb - jb;
      const int order = a.substr(ia, ea - ia).compare(b.substr(jb, eb - jb));
      if (order != 0) return order < 0;
      // Both runs are skipped whole, even when leading zeros make them differ in width: "L01a" and
      // "L1b" go on with 'a' against 'b'.
      i = ea;
      j = eb;
    } else {
      // Compared as unsigned, so non-ASCII bytes come after ASCII whether or not char is signed.
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  // One name ran out first, and it is the smaller: "Level" comes before "Level2".
  if ((i < a.size()) != (j < b.size())) return i >= a.size();
  return a < b;  // equal as numbers ("L01" and "L1"): bytes decide, so the order stays total
}

ContentSystem::ContentSystem(Engine& engine) : engine_(engine) {}

ContentSystem::~ContentSystem() = default;

void ContentSystem::Open(const std::filesystem::path& root) {
  if (IsOpen()) throw std::logic_error("the content folder is already open");
  // With an error code, a path that cannot be examined counts as no directory and ends in the
  // ContentError below, not in a filesystem exception.
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    throw ContentError(root.string(), "", "the content folder does not exist");
  }
  nlohmann::json project = ReadJsonFile(root / "project.json", "project.json");
  if (!project.is_object()) {
    throw ContentError("project.json", "", "expected an object, got " + DescribeJson(project));
  }
  // Set only after every check has passed: a failed Open leaves root_ empty, so IsOpen stays false
  // and Open may be called again.
  root_ = root;
  project_ = std::move(project);
}

void ContentSystem::RequireOpen() const {
  if (!IsOpen()) throw std::logic_error("no content folder is open");
}

std::string ContentSystem::FileLabel(std::string_view folder, std::string_view name) {
  // "Levels" and "L1" give "Levels/L1.json", an empty folder gives "L1.json". Besides naming the
  // file in messages, the label is the key of data_.
  std::string label(folder);
  if (!label.empty()) label += '/';
  return label + std::string(name) + ".json";
}

std::filesystem::path ContentSystem::PathOf(std::string_view folder, std::string_view name) const {
  return root_ / std::filesystem::path(folder) / (std::string(name) + ".json");
}

// ---- data documents -------------------------------------------------------------

namespace {
bool IsValidFolder(std::string_view folder) {
  if (folder.empty()) return true;
  if (folder.front() == '/' || folder.back() == '/') return false;
  // Checks the parts between slashes one by one. "A/B" checks "A", moves start to 2, checks "B"
  // and ends with start at 4, past the size of 3. A doubled slash yields an empty part, which is
  // refused.
  for (size_t start = 0; start <= folder.size();) {
    const size_t slash = std::min(folder.find('/', start), folder.size());
    if (!IsValidDocumentName(folder.substr(start, slash - start))) return false;
    start = slash + 1;
  }
  return true;
}
}  // namespace

const nlohmann::json& ContentSystem::DataDocument(std::string_view folder, std::string_view name) {
  RequireOpen();
  const std::string label = FileLabel(folder, name);
  if (!IsValidFolder(folder) || !IsValidDocumentName(name)) {
    throw ContentError(label, "", "not a valid document name");
  }
  if (auto it = data_.find(label); it != data_.end()) return it->second;
  nlohmann::json json = ReadJsonFile(PathOf(folder, name), label);
  // A std::map does not move its elements and nothing erases from data_, so the returned reference
  // stays valid while more documents are added.
  return data_.emplace(label, std::move(json)).first->second;
}

std::vector<std::string> ContentSystem::ListDocuments(std::string_view folder) const {
  RequireOpen();
  if (!IsValidFolder(folder))
    throw ContentError(std::string(folder), "", "not a valid folder name");
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path dir = root_ / std::filesystem::path(folder);
  // Opening a missing folder with an error code yields an end iterator, so the loop does not run
  // and the list is empty. Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    if (IsValidDocumentName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  return names;
}

void ContentSystem::LoadRecordDocument(
    std::string_view folder, std::string_view name,
    const std::function<void(const nlohmann::json&, const FieldContext&)>& load) {
  const nlohmann::json& json = DataDocument(folder, name);
  const std::string label = FileLabel(folder, name);
  // The resolver lives on this stack frame, so `load` must not keep the context beyond the call.
  DataResolver resolver(*this);
  load(json, FieldContext(registry_, label, "", &resolver));
}

// ---- templates ------------------------------------------------------------------

ContentSystem::Template& ContentSystem::FindOrCompileTemplate(std::string_view name,
                                                              const FieldContext* referrer) {
  RequireOpen();
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  const std::string label = TemplateFile(name);
  // With a referrer the error points at the field that holds the name; without one it points at
  // the template's own file.
  auto fail = [&](const std::string& what) {
    if (referrer) referrer->Fail(what);
    throw ContentError(label, "", what);
  };
  if (!IsValidDocumentName(name)) fail("\"" + std::string(name) + "\" cannot name a template");
  const std::filesystem::path path = PathOf(kTemplates, name);
  std::error_code ec;
  // Tested before reading, so that a wrong name is reported at the referring field. Errors inside
  // an existing file carry that file's label instead.
  if (!std::filesystem::is_regular_file(path, ec)) {
    fail("no template \"" + std::string(name) + "\" (there is no " + label + ")");
  }
  const nlohmann::json json = ReadJsonFile(path, label);
  auto document = std::make_unique<Document>(
      CompileDocument(json, Document::Kind::Template, std::string(name), label, registry_));
  // The entry is made only once the document has compiled, so a broken file leaves nothing behind
  // and is read again on the next request. BuildTemplate holds a reference to the entry while
  // nested builds add others, which needs a map that keeps its elements in place.
  Template& entry = templates_[std::string(name)];
  entry.document = std::move(document);
  return entry;
}

const Document& ContentSystem::TemplateDocument(std::string_view name, const FieldContext& ctx) {
  return *FindOrCompileTemplate(name, &ctx).document;
}

SceneObject& ContentSystem::TemplateRoot(std::string_view name, const FieldContext& ctx) {
  return *BuildTemplate(name, &ctx);
}

Ref<SceneObject> ContentSystem::TemplateRoot(std::string_view name) {
  return BuildTemplate(name, nullptr);
}

Ref<SceneObject> ContentSystem::BuildTemplate(std::string_view name, const FieldContext* referrer) {
  Template& entry = FindOrCompileTemplate(name, referrer);
  // This also ends cycles: when A names B and B names A, the inner request for A finds the root
  // that the callback below has already stored.
  if (entry.root) return entry.root;
  // Somebody destroyed the inert tree: forget it and build it again.
  if (entry.root.Unchecked()) templatesByRoot_.erase(entry.root.Unchecked());
  if (entry.building) {
    // Only possible while its objects are being made, and no field is read then.
    throw std::logic_error("the template " + std::string(name) +
                           " was asked for while its objects were made");
  }
  // A template's fields may name other templates, built first, whose fields may name more.
  if (templatesBeingBuilt_ >= static_cast<size_t>(content_limits::kMaxObjectDepth)) {
    const std::string what = "templates name each other deeper than " +
                             std::to_string(content_limits::kMaxObjectDepth) + " levels";
    if (referrer) referrer->Fail(what);
    throw ContentError(TemplateFile(name), "", what);
  }
  // Counts builds in progress, not templates loaded: 32 may be open inside each other and the next
  // one fails. Every path out of the build must count down again.
  ++templatesBeingBuilt_;
  entry.building = true;
  const std::string key(name);
  try {
    BuildDocument(*entry.document, engine_.Assets(), nullptr, registry_, *this,
                  [&](const std::vector<SceneObject*>& roots) {
                    // The root is stored from the callback, before BuildDocument returns, so that
                    // fields leading back to this template find it. Storing it after the call
                    // would make such a cycle run into the `building` check.
                    entry.root = Ref<SceneObject>(roots.front());
                    templatesByRoot_[roots.front()] = key;
                  });
  } catch (...) {
    if (SceneObject* root = entry.root.TryGet()) templatesByRoot_.erase(root);
    // Forgets the partly loaded root, so the next request builds again from the compiled document,
    // which stays cached.
    entry.root = {};
    entry.building = false;
    --templatesBeingBuilt_;
    // When a nested template fails, the exception passes through each enclosing build, and each
    // undoes its own entry and its own count.
    throw;
  }
  entry.building = false;
  --templatesBeingBuilt_;
  return entry.root;
}

std::string ContentSystem::TemplateFileOf(const SceneObject& object) const {
  const auto it = templatesByRoot_.find(&object);
  return it == templatesByRoot_.end() ? std::string() : TemplateFile(it->second);
}

void ContentSystem::LoadAllTemplates() {
  // This overload passes no referrer, so a bad template is reported under its own file. Those
  // already built as a dependency of an earlier one are returned from the cache.
  for (const std::string& name : ListDocuments(kTemplates)) TemplateRoot(name);
}

SceneObject& ContentSystem::BuildCopy(const SceneObject& templateRoot, Transform* parent) {
  auto it = templatesByRoot_.find(&templateRoot);
  // A destroyed root can stay in the map until its template is next requested, so being found
  // there is not enough.
  if (it == templatesByRoot_.end() || templateRoot.IsDestroyed()) {
    throw std::invalid_argument(
        "\"" + templateRoot.Name() +
        "\" is not the root of a template; only templates can be instantiated");
  }
  // Objects of the asset scene are the inert trees themselves; a live copy must not become part of
  // one.
  if (parent && parent->Owner().GetScene().IsAsset()) {
    throw std::invalid_argument("a copy of \"" + templateRoot.Name() +
                                "\" cannot be put under a template object");
  }
  // This lookup cannot miss: a root is recorded only for an entry of templates_, and those entries
  // are never erased.
  const Document& document = *templates_.find(it->second)->second.document;
  Scene& scene = parent ? parent->Owner().GetScene() : engine_.ActiveScene();
  // The copy is built from the compiled document, not cloned from the inert objects. A template
  // compiles to exactly one root, so front() exists.
  return *BuildDocument(document, scene, parent, registry_, *this).front();
}

// ---- scenes ---------------------------------------------------------------------

const Document& ContentSystem::SceneDocument(std::string_view name) {
  RequireOpen();
  if (auto it = scenes_.find(name); it != scenes_.end()) return *it->second;
  const std::string label = FileLabel(kScenes, name);
  if (!IsValidDocumentName(name)) throw ContentError(label, "", "not a valid scene name");
  const nlohmann::json json = ReadJsonFile(PathOf(kScenes, name), label);
  auto document = std::make_unique<Document>(
      CompileDocument(json, Document::Kind::Scene, std::string(name), label, registry_));
  // Reached only when reading and compiling succeeded; a scene that failed is read again next
  // time.
  return *scenes_.emplace(std::string(name), std::move(document)).first->second;
}

void ContentSystem::BuildScene(const Document& document, Scene& scene) {
  BuildDocument(document, scene, nullptr, registry_, *this);
}

void ContentSystem::CheckScene(const Document& document) {
  // Built among the assets instead of in a live scene. Templates the scene names are built on the
  // way and stay cached after its own objects are gone.
  const std::vector<SceneObject*> roots =
      BuildDocument(document, engine_.Assets(), nullptr, registry_, *this);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    Destroy(**it);  // newest first: see Destroy
}

}  // namespace engine
