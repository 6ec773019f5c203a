#pragma once
// Where a field loader stands: the file and field it reads (for error messages), the registry it
// asks about enums and records, and the document whose object paths and templates it may name.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class ComponentRegistry;
class FieldContext;
class SceneObject;

// Answers the references of one document while it is being built.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // The object at `path` ("Bodies/Zombie") in the tree being built; fails through `ctx`.
  virtual SceneObject& ObjectAt(std::string_view path, const FieldContext& ctx) = 0;
  // The inert root object of the template document `name`.
  virtual SceneObject& TemplateRoot(std::string_view name, const FieldContext& ctx) = 0;
};

class FieldContext {
 public:
  // `file` and `field` must outlive the context; `resolver` may be null (data documents: no
  // object paths and no templates).
  FieldContext(const ComponentRegistry& registry, std::string_view file, std::string_view field,
               ReferenceResolver* resolver);

  // The context of a member ("field.member") or an element ("field[3]") of this field. The
  // child refers to this context and to `name`: both must outlive it.
  FieldContext Member(std::string_view name) const;
  FieldContext Element(size_t index) const;

  std::string_view File() const { return file_; }
  std::string Field() const;
  const ComponentRegistry& Registry() const { return registry_; }

  // Throws the ContentError "file: field: what".
  [[noreturn]] void Fail(const std::string& what) const;

  // References (fail through this context when they cannot be resolved).
  SceneObject& ObjectAt(std::string_view path) const;
  SceneObject& TemplateRoot(std::string_view name) const;

  // Registry look-ups that the value loaders need without seeing the registry's header.
  int64_t EnumValue(std::type_index type, const nlohmann::json& value) const;
  void LoadRecord(std::type_index type, void* target, const nlohmann::json& value) const;
  std::string TypeName(std::type_index type) const;

 private:
  FieldContext(const FieldContext& parent, std::string_view member, size_t index);
  void AppendField(std::string& out) const;

  const ComponentRegistry& registry_;
  std::string_view file_;
  ReferenceResolver* resolver_;
  const FieldContext* parent_ = nullptr;
  std::string_view segment_;                // a field name, or the base label of the root context
  size_t index_ = static_cast<size_t>(-1);  // set for an element
};

}  // namespace engine
