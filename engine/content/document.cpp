/*
 * Turns the parsed JSON of a template or scene into a Document of plain nodes, without making
 * scene objects. CompileDocument sets up the Document and a Compiler, whose ReadObject reads one
 * object, hands its transform and components to the other readers and calls itself for the
 * children. Component fields are only checked by name here; their JSON is stored in the node for
 * the later build. The first failure ends the compile by exception, so callers get a whole
 * Document or none.
 */
#include "engine/content/document.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/content/component_registry.h"
#include "engine/content/content_limits.h"
#include "engine/content/field_context.h"
#include "engine/content/json_file.h"
#include "engine/content/value_loaders.h"

namespace engine {

namespace {

// A key that ReadObject reads must stand in this list too, or documents using it are refused as
// having an unknown key. The message there repeats the names.
constexpr std::array<std::string_view, 7> kObjectKeys = {
    "name", "active", "layer", "transform", "components", "children", "template"};
constexpr std::array<std::string_view, 3> kTransformKeys = {"position", "rotation", "scale"};
constexpr int kLayerCount = 32;

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The bounds are inclusive: 100000 and -100000 pass, 100001 fails. NaN fails as well, since it
// compares false. The error names the element of the failing axis.
void RequireWithinWorld(glm::vec3 position, const FieldContext& ctx) {
  for (int i = 0; i < 3; ++i) {
    if (!content_limits::WithinWorld(position[i])) {
      ctx.Element(static_cast<size_t>(i)).Fail(content_limits::BeyondWorldReason(position[i]));
    }
  }
}

class Compiler {
 public:
  Compiler(const ComponentRegistry& registry, const std::string& file)
      : registry_(registry), file_(file) {}

  // `parentPath` is empty for a root; `defaultName` names a template's root when it has no name.
  // `depth` counts from 1 for a root object.
  ObjectNode ReadObject(const nlohmann::json& json, const std::string& parentPath,
                        const std::string& where, const std::string& defaultName, int depth) {
    // Until the name is known, messages can only give the object's place in the document.
    const FieldContext at(registry_, file_, where, nullptr);
    if (!json.is_object()) at.Fail("expected an object, got " + DescribeJson(json));
    // Checked on entry, before going further down: a root has depth 1, so 32 levels pass and the
    // 33rd fails.
    if (depth > content_limits::kMaxObjectDepth) {
      at.Fail("objects nest deeper than " + std::to_string(content_limits::kMaxObjectDepth) +
              " levels");
    }
    ObjectNode node;
    // Read before the name, because an instance without a name takes that of its template:
    // {"template": "Runner"} becomes "Runner".
    if (auto t = json.find("template"); t != json.end()) {
      LoadValue(*t, at.Member("template"), node.templateName);
      if (node.templateName.empty()) at.Member("template").Fail("the template name is empty");
    }
    if (auto n = json.find("name"); n != json.end()) {
      LoadValue(*n, at.Member("name"), node.name);
    } else if (node.IsInstance()) {
      node.name = node.templateName;
    } else if (!defaultName.empty()) {
      node.name = defaultName;
    } else {
      at.Fail("an object needs a name");
    }
    // Paths join names with '/', so a name holding one could not be told from two levels.
    if (node.name.empty() || node.name.find('/') != std::string::npos) {
      at.Member("name").Fail("\"" + node.name + "\" cannot name an object (empty, or holds a '/')");
    }
    // A child "Body" of the root "Runner" gets the path "Runner/Body", which its own children
    // extend in turn.
    node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    // Messages name the object by its path from here on.
    const FieldContext ctx(registry_, file_, node.path, nullptr);
    for (auto& [key, value] : json.items()) {
      if (!OneOf(kObjectKeys, key)) {
        ctx.Member(key).Fail(
            "unknown object key (expected name, active, layer, transform, components, children or "
            "template)");
      }
    }

    if (auto a = json.find("active"); a != json.end()) {
      // emplace() creates the value that LoadValue then fills. Without the key the optional stays
      // empty, which keeps "not given" apart from false; layer and the transform parts work the
      // same way.
      LoadValue(*a, ctx.Member("active"), node.active.emplace());
    }
    if (auto l = json.find("layer"); l != json.end()) {
      LoadValue(*l, ctx.Member("layer"), node.layer.emplace());
      if (*node.layer < 0 || *node.layer >= kLayerCount) {
        ctx.Member("layer").Fail("a layer is from 0 to " + std::to_string(kLayerCount - 1));
      }
    }
    if (auto t = json.find("transform"); t != json.end())
      ReadTransform(*t, ctx.Member("transform"), node);
    if (auto c = json.find("components"); c != json.end()) {
      const FieldContext list = ctx.Member("components");
      if (!c->is_array()) list.Fail("expected an array, got " + DescribeJson(*c));
      for (size_t i = 0; i < c->size(); ++i) {
        node.components.push_back(ReadComponent((*c)[i], list.Element(i), node.path));
      }
    }
    if (auto c = json.find("children"); c != json.end()) {
      const FieldContext list = ctx.Member("children");
      if (!c->is_array()) list.Fail("expected an array, got " + DescribeJson(*c));
      for (size_t i = 0; i < c->size(); ++i) {
        // The empty default name means that a child must give a name or a template; only a
        // template's root can fall back on the document name.
        node.children.push_back(
            ReadObject((*c)[i], node.path, list.Element(i).Field(), "", depth + 1));
      }
    }
    return node;
  }

 private:
  void ReadTransform(const nlohmann::json& json, const FieldContext& ctx, ObjectNode& node) {
    if (!json.is_object()) ctx.Fail("expected an object, got " + DescribeJson(json));
    for (auto& [key, value] : json.items()) {
      if (!OneOf(kTransformKeys, key)) {
        ctx.Member(key).Fail("unknown transform key (expected position, rotation, scale)");
      }
    }
    if (auto p = json.find("position"); p != json.end()) {
      const FieldContext at = ctx.Member("position");
      LoadValue(*p, at, node.position.emplace());
      RequireWithinWorld(*node.position, at);
    }
    if (auto r = json.find("rotation"); r != json.end()) {
      LoadValue(*r, ctx.Member("rotation"), node.rotation.emplace());
    }
    if (auto s = json.find("scale"); s != json.end()) {
      // A single number scales all axes alike: 2 becomes (2, 2, 2). Anything else is read as a
      // vector.
      if (s->is_number()) {
        node.scale = glm::vec3(content_detail::ReadFloat(*s, ctx.Member("scale")));
      } else {
        LoadValue(*s, ctx.Member("scale"), node.scale.emplace());
      }
    }
  }

  ComponentNode ReadComponent(const nlohmann::json& json, const FieldContext& ctx,
                              const std::string& objectPath) {
    if (!json.is_object()) ctx.Fail("expected an object, got " + DescribeJson(json));
    auto typeName = json.find("type");
    if (typeName == json.end()) ctx.Fail("a component needs a \"type\"");
    std::string name;
    LoadValue(*typeName, ctx.Member("type"), name);
    ComponentNode node;
    // The node keeps a pointer to a TypeInfo owned by the registry, so the registry must outlive
    // the Document.
    node.type = registry_.FindType(name);
    // Records are found by FindType too, but they cannot be added to an object, so they are
    // refused like unknown names.
    if (!node.type || !node.type->IsComponent()) {
      ctx.Member("type").Fail("unknown component type \"" + name +
                              "\" (known: " + registry_.ComponentNames() + ")");
    }
    if (auto e = json.find("enabled"); e != json.end())
      LoadValue(*e, ctx.Member("enabled"), node.enabled);
    // For BoxCollider on "Runner/Body" the label is "Runner/Body.BoxCollider", and a field's error
    // adds the field name to it.
    node.label = objectPath + "." + node.type->name;
    const FieldContext fields(registry_, file_, node.label, nullptr);
    for (auto& [key, value] : json.items()) {
      // "type" and "enabled" belong to every component and are not registered fields, so they are
      // let through by name.
      if (key == "type" || key == "enabled" || node.type->FindField(key)) continue;
      fields.Member(key).Fail("unknown field of " + node.type->name + " (it has " +
                              node.type->FieldNames() + ")");
    }
    // Copies the whole object, since the source JSON may be gone by the time of the build. "type"
    // and "enabled" are still in it, so whoever loads the fields must ignore both. Missing
    // required fields are not noticed here.
    node.fields = json;
    return node;
  }

  const ComponentRegistry& registry_;
  const std::string& file_;
};

}  // namespace

Document CompileDocument(const nlohmann::json& json, Document::Kind kind, std::string name,
                         std::string file, const ComponentRegistry& registry) {
  Document document;
  document.kind = kind;
  document.name = std::move(name);
  document.file = std::move(file);
  // The compiler keeps a reference to document.file, so the file name must be in place first and
  // must stay unchanged while objects are read.
  Compiler compiler(registry, document.file);
  if (kind == Document::Kind::Template) {
    // The whole JSON document is the root object, so a template has exactly one root.
    document.roots.push_back(compiler.ReadObject(json, "", "", document.name, 1));
    return document;
  }
  const FieldContext ctx(registry, document.file, "", nullptr);
  if (!json.is_object()) {
    ctx.Fail("a scene document is an object {\"objects\": [...]}, got " + DescribeJson(json));
  }
  for (auto& [key, value] : json.items()) {
    if (key != "objects") ctx.Member(key).Fail("unknown scene key (expected \"objects\")");
  }
  auto objects = json.find("objects");
  if (objects == json.end()) return document;  // an empty scene
  const FieldContext list = ctx.Member("objects");
  if (!objects->is_array()) list.Fail("expected an array, got " + DescribeJson(*objects));
  // Roots keep the order of the array. Each starts at depth 1 with no parent path and no default
  // name.
  for (size_t i = 0; i < objects->size(); ++i) {
    document.roots.push_back(
        compiler.ReadObject((*objects)[i], "", list.Element(i).Field(), "", 1));
  }
  return document;
}

}  // namespace engine
