/*
 * Turns a compiled document into scene objects, with one Builder holding the state that both
 * passes share. BuildNode walks the node tree, makes objects and components, and queues a record
 * of each component's fields; LoadFields works through that queue once the tree stands, giving
 * each record a resolver bound to the document copy its paths belong to. A nested template gets
 * its own Instance and sends its root node back through BuildNode. An exception in either pass, or
 * in the callback between them, destroys the objects made so far and goes on to the caller.
 */
#include "engine/content/document_builder.h"

#include <algorithm>
#include <deque>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/content_limits.h"
#include "engine/content/field_context.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// One built copy of a document: the tree its paths resolve in.
struct Instance {
  const Document* document = nullptr;
  // Filled only as each root's whole tree is finished, so it is complete when the first pass ends
  // and must not be used to resolve paths before that.
  std::vector<SceneObject*> roots;
};

// The fields of one component, loaded in the second pass.
struct PendingFields {
  Component* component;
  // Points into the compiled document, so the top document and each one that TemplateDocument
  // returned must stay in place until the fields are loaded.
  const ComponentNode* node;
  const Instance* instance;  // where the node's paths resolve
  bool isOverride;           // changes a template's component, which has its required fields
};

class InstanceResolver : public ReferenceResolver {
 public:
  InstanceResolver(const Instance& instance, TemplateSource& templates)
      : instance_(instance), templates_(templates) {}

  // Takes one name per level. For "Bodies/Zombie" in a template, "Bodies" is sought among the
  // root's children, then "Zombie" among the children of that object. A leading, doubled or
  // trailing slash yields an empty name, which is compared like any other.
  SceneObject& ObjectAt(std::string_view path, const FieldContext& ctx) override {
    const bool isTemplate = instance_.document->kind == Document::Kind::Template;
    if (path.empty()) {
      if (isTemplate) return *instance_.roots.front();
      ctx.Fail("an empty path names no object of a scene");
    }
    // A template's paths start below its root; a scene's at its root objects.
    std::vector<SceneObject*> level;
    if (isTemplate) {
      for (auto& child : instance_.roots.front()->Children()) level.push_back(child.get());
    } else {
      level = instance_.roots;
    }
    std::string_view rest = path;
    while (true) {
      const size_t slash = rest.find('/');
      const std::string_view name = rest.substr(0, slash);
      SceneObject* found = nullptr;
      for (SceneObject* candidate : level) {
        // A destroyed object may still be listed here; passing over it keeps it from matching or
        // from making a name ambiguous.
        if (candidate->IsDestroyed() || candidate->Name() != name) continue;
        // The search goes on after a match to find a second one. Equal names matter only on a
        // level the path passes through; elsewhere in the tree they do no harm.
        if (found) {
          ctx.Fail("the path \"" + std::string(path) + "\" is ambiguous: two objects are named \"" +
                   std::string(name) + "\"");
        }
        found = candidate;
      }
      if (!found) ctx.Fail("no object at the path \"" + std::string(path) + "\"");
      if (slash == std::string_view::npos) return *found;
      rest = rest.substr(slash + 1);
      level.clear();
      for (auto& child : found->Children()) level.push_back(child.get());
    }
  }

  SceneObject& TemplateRoot(std::string_view name, const FieldContext& ctx) override {
    return templates_.TemplateRoot(name, ctx);
  }

 private:
  const Instance& instance_;
  TemplateSource& templates_;
};

class Builder {
 public:
  Builder(Scene& scene, const ComponentRegistry& registry, TemplateSource& templates)
      : scene_(scene), registry_(registry), templates_(templates) {}

  // Call this once per Builder: the queue, the object list and the template chain are not cleared
  // afterwards.
  std::vector<SceneObject*> Build(const Document& document, Transform* parent,
                                  const ObjectsMade& objectsMade) {
    try {
      Instance& top = instances_.emplace_back();
      top.document = &document;
      // With the top template on the list, a nested template that leads back to it is caught as a
      // cycle too.
      if (document.kind == Document::Kind::Template) expanding_.push_back(document.name);
      for (const ObjectNode& root : document.roots)
        top.roots.push_back(&BuildNode(root, top, parent, 1));
      if (objectsMade) objectsMade(top.roots);
      LoadFields();
      return top.roots;
    } catch (...) {
      // Children before parents, so that each destruction is a whole subtree of its own.
      for (auto it = created_.rbegin(); it != created_.rend(); ++it) Destroy(*it);
      throw;
    }
  }

 private:
  // `depth` counts from 1 for a root; a nested template's root stands at its instance's depth.
  SceneObject& BuildNode(const ObjectNode& node, Instance& instance, Transform* parent, int depth) {
    // Checked before anything is made for the node, which also bounds the recursion. A node
    // exactly at the limit passes.
    if (depth > content_limits::kMaxObjectDepth) {
      FieldContext(registry_, instance.document->file, node.path, nullptr)
          .Fail("objects nest deeper than " + std::to_string(content_limits::kMaxObjectDepth) +
                " levels, nested templates included");
    }
    SceneObject& object = node.IsInstance() ? BuildInstance(node, instance, parent, depth)
                                            : BuildPlain(node, instance, parent);
    // Children added to an instance belong to the outer document, so they are built with
    // `instance` and not with the nested copy; their paths resolve beside the instance.
    for (const ObjectNode& child : node.children)
      BuildNode(child, instance, &object.GetTransform(), depth + 1);
    return object;
  }

  SceneObject& BuildPlain(const ObjectNode& node, const Instance& instance, Transform* parent) {
    SceneObject& object = NewObject(node, instance, parent);
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(node.position.value_or(glm::vec3(0.0f)));
    transform.SetLocalRotation(node.rotation.value_or(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    transform.SetLocalScale(node.scale.value_or(glm::vec3(1.0f)));
    object.SetLayer(node.layer.value_or(0));
    object.SetActive(node.active.value_or(true));
    for (const ComponentNode& component : node.components) {
      Component* added = component.type->addTo(object);
      added->SetEnabled(component.enabled);
      pending_.push_back({added, &component, &instance, false});
    }
    return object;
  }

  // A fresh copy of another template's tree, then what the instance changes on it.
  SceneObject& BuildInstance(const ObjectNode& node, const Instance& outer, Transform* parent,
                             int depth) {
    const FieldContext at(registry_, outer.document->file, node.path, nullptr);
    const FieldContext templateField = at.Member("template");
    // If A holds an instance of B, and B one of A, the list is [A, B] when A comes up again, and
    // the message reads "A -> B -> A".
    if (std::find(expanding_.begin(), expanding_.end(), node.templateName) != expanding_.end()) {
      std::string chain;
      for (const std::string& name : expanding_) chain += name + " -> ";
      templateField.Fail("the templates contain each other: " + chain + node.templateName);
    }
    // A template whose root is itself an instance adds no object depth, so a long chain of such
    // templates would pass the depth check in BuildNode. This bounds the chain itself.
    if (expanding_.size() > static_cast<size_t>(content_limits::kMaxObjectDepth)) {
      templateField.Fail("templates nest deeper than " +
                         std::to_string(content_limits::kMaxObjectDepth) + " levels");
    }
    const Document& nested = templates_.TemplateDocument(node.templateName, templateField);
    Instance& inner = instances_.emplace_back();
    inner.document = &nested;
    // On the list only while the template's own tree is built, so siblings, or children added to
    // this instance, may use the same template again without counting as a cycle.
    expanding_.push_back(node.templateName);
    SceneObject& object = BuildNode(nested.roots.front(), inner, parent, depth);
    expanding_.pop_back();
    inner.roots.push_back(&object);

    // The name is replaced in every case, the other values only when given: a template at scale 2
    // keeps that scale under an instance that sets just a position. Where instances wrap
    // instances, the outermost is applied last and wins.
    object.SetName(node.name);
    Transform& transform = object.GetTransform();
    if (node.position) transform.SetLocalPosition(*node.position);
    if (node.rotation) transform.SetLocalRotation(*node.rotation);
    if (node.scale) transform.SetLocalScale(*node.scale);
    if (node.layer) object.SetLayer(*node.layer);
    if (node.active) object.SetActive(*node.active);
    for (size_t i = 0; i < node.components.size(); ++i) {
      const ComponentNode& change = node.components[i];
      Component* target = nullptr;
      for (auto& component : object.Components()) {
        // The first component that fits is taken, so when a root has two of one type, the second
        // cannot be overridden from here.
        if (change.type->target(component.get())) {
          target = component.get();
          break;
        }
      }
      if (!target) {
        at.Member("components")
            .Element(i)
            .Fail("the template \"" + node.templateName + "\" has no " + change.type->name +
                  " on its root to override");
      }
      // `enabled` is true by default, so applying it without this test would switch on a component
      // that the template has switched off.
      if (change.fields.contains("enabled")) target->SetEnabled(change.enabled);
      // Queued after the template's own record for this component, so it loads later and wins: a
      // speed of 3.5 from the template, then 2 from the override, ends as 2.
      pending_.push_back({target, &change, &outer, true});
    }
    return object;
  }

  SceneObject& NewObject(const ObjectNode& node, const Instance& instance, Transform* parent) {
    // Counts the objects of the whole build, and is tested before the next one is made, so exactly
    // the limit is still allowed.
    if (created_.size() >= content_limits::kMaxObjectsPerBuild) {
      FieldContext(registry_, instance.document->file, node.path, nullptr)
          .Fail("one build makes more than " + std::to_string(content_limits::kMaxObjectsPerBuild) +
                " objects, nested templates included");
    }
    SceneObject& object = scene_.CreateRoot(node.name);
    // Recorded before it is given a parent, so that a failure from here on still finds it. Parents
    // come before their children in this list, which the clean-up in Build relies on.
    created_.emplace_back(&object);
    if (parent) object.GetTransform().SetParent(parent, false);
    return object;
  }

  void LoadFields() {
    for (const PendingFields& p : pending_) {
      // Resolver and context last for one record only, so a field loader must not keep a reference
      // to either.
      InstanceResolver resolver(*p.instance, templates_);
      const FieldContext ctx(registry_, p.instance->document->file, p.node->label, &resolver);
      // "type" and "enabled" are still in the stored JSON but were dealt with in the first pass,
      // so they are named apart from the fields. An override may leave out required fields, since
      // the template's own record is checked for them.
      registry_.LoadFields(*p.node->type, p.node->type->target(p.component), p.node->fields, ctx,
                           {"type", "enabled"},
                           p.isOverride ? ComponentRegistry::Required::GivenElsewhere
                                        : ComponentRegistry::Required::Checked);
    }
  }

  Scene& scene_;
  const ComponentRegistry& registry_;
  TemplateSource& templates_;
  std::deque<Instance> instances_;  // a deque: pending fields point into it while it grows
  std::vector<PendingFields> pending_;
  std::vector<Ref<SceneObject>> created_;
  std::vector<std::string> expanding_;  // the templates being built, outermost first
};

}  // namespace

std::vector<SceneObject*> BuildDocument(const Document& document, Scene& scene, Transform* parent,
                                        const ComponentRegistry& registry,
                                        TemplateSource& templates, const ObjectsMade& objectsMade) {
  return Builder(scene, registry, templates).Build(document, parent, objectsMade);
}

}  // namespace engine
