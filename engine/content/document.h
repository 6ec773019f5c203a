#pragma once
// A content document compiled into a tree of object nodes, checked once when it is read: object
// keys, names, transforms, component types and field names. Field values are read each time the
// document is built, because references resolve into the tree being built.
//
// A template document is one object:
//   {"name": "Runner", "active": true, "layer": 0,
//    "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]},
//    "components": [{"type": "RunnerView", "enabled": true, "speed": 3.5, "skin":
//    ["Bodies/Zombie"]}], "children": [ ...objects... ]}
// A scene document holds its root objects: {"objects": [ ...objects... ]}.
// An object may be an instance of another template, built fresh each time; it may rename and
// place it, override fields of its root's components and add children:
//   {"template": "Figure", "name": "Figure1", "transform": {...}, "components": [{"type":
//   "FigureView", "pose": 2}]}
// "rotation" is a quaternion [x, y, z, w] or Euler degrees [x, y, z]; "scale" a number or [x, y,
// z].

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;
struct TypeInfo;

struct ComponentNode {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  nlohmann::json fields;  // the component's JSON object as written, "type" and "enabled" included
  std::string label;      // "Runner/Bodies.RunnerView": where its fields are, for messages
};

struct ObjectNode {
  std::string name;
  std::string path;          // "Runner/Bodies/Zombie" in its document, for messages
  std::string templateName;  // set for an instance of another template
  // Unset values keep the defaults (active, layer 0, identity), or the template's for an instance.
  std::optional<bool> active;
  std::optional<int> layer;
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
  std::optional<glm::vec3> scale;
  std::vector<ComponentNode> components;  // of an instance: overrides of its root's components
  std::vector<ObjectNode> children;

  bool IsInstance() const { return !templateName.empty(); }
};

struct Document {
  enum class Kind { Template, Scene };
  Kind kind = Kind::Template;
  std::string name;               // "Runner"
  std::string file;               // "Templates/Runner.json", as messages name it
  std::vector<ObjectNode> roots;  // exactly one for a template
};

// Throws ContentError for anything malformed.
Document CompileDocument(const nlohmann::json& json, Document::Kind kind, std::string name,
                         std::string file, const ComponentRegistry& registry);

}  // namespace engine
