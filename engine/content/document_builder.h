#pragma once
// Builds object trees from compiled documents: the inert trees of templates (in the engine's
// Assets scene) and the live trees of instances and scenes.
//
// Building runs in two passes. The first makes every object and component of the tree, nested
// template instances included; the second loads the component fields, so that a path may name
// any object of the tree, built before or after the component that refers to it. Paths resolve
// in the copy being built: in its own document's tree for a nested template's components, in the
// outer document's tree for the overrides an instance sets.
//
// Live builds must run inside a SceneTree::CreationBatch, so that OnCreate sees the whole tree
// with its fields loaded.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/content/document.h"

namespace engine {

class ComponentRegistry;
class FieldContext;
class Scene;
class SceneObject;
class Transform;

// Where the builder finds other templates (the content system).
class TemplateSource {
 public:
  virtual ~TemplateSource() = default;
  virtual const Document& TemplateDocument(std::string_view name, const FieldContext& ctx) = 0;
  virtual SceneObject& TemplateRoot(std::string_view name, const FieldContext& ctx) = 0;
};

// Builds the document's root objects in `scene`, under `parent` when one is given, and returns
// them. `objectsMade`, when set, sees the roots between the two passes (a template's inert root
// must be known before its own fields may name it). Throws ContentError; then nothing of the
// build is left.
using ObjectsMade = std::function<void(const std::vector<SceneObject*>& roots)>;
std::vector<SceneObject*> BuildDocument(const Document& document, Scene& scene, Transform* parent,
                                        const ComponentRegistry& registry,
                                        TemplateSource& templates,
                                        const ObjectsMade& objectsMade = {});

}  // namespace engine
