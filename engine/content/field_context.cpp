/*
 * Keeps a loader's position as a chain of contexts, each with one name or index and a pointer to
 * its parent. The chain becomes text only when asked for, as when Fail throws. Children copy the
 * registry, file and resolver, and look-ups pass this context along, so that an error can name the
 * exact field.
 */
#include "engine/content/field_context.h"

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"

namespace engine {

namespace {
// Marks a context that stands for a name, not an array element; it equals the default of index_ in
// the header.
constexpr size_t kNoIndex = static_cast<size_t>(-1);
}

FieldContext::FieldContext(const ComponentRegistry& registry, std::string_view file,
                           std::string_view field, ReferenceResolver* resolver)
    : registry_(registry), file_(file), resolver_(resolver), segment_(field) {}

FieldContext::FieldContext(const FieldContext& parent, std::string_view member, size_t index)
    : registry_(parent.registry_),
      file_(parent.file_),
      resolver_(parent.resolver_),
      parent_(&parent),
      segment_(member),
      index_(index) {}

FieldContext FieldContext::Member(std::string_view name) const {
  return FieldContext(*this, name, kNoIndex);
}

FieldContext FieldContext::Element(size_t index) const { return FieldContext(*this, {}, index); }

// Built only when a message needs it: loading a field costs no string work.
void FieldContext::AppendField(std::string& out) const {
  // The parent writes first, so the text runs from root to leaf: label "Runner", member
  // "components", element 2 gives "Runner.components[2]". With an empty label, the member starts
  // the text without a dot.
  if (parent_) parent_->AppendField(out);
  if (index_ != kNoIndex) {
    out += "[" + std::to_string(index_) + "]";
    return;
  }
  if (segment_.empty()) return;
  if (!out.empty()) out += '.';
  out += segment_;
}

std::string FieldContext::Field() const {
  std::string field;
  AppendField(field);
  return field;
}

void FieldContext::Fail(const std::string& what) const {
  throw ContentError(std::string(file_), Field(), what);
}

SceneObject& FieldContext::ObjectAt(std::string_view path) const {
  // Fail throws, so the resolver is used below only when there is one.
  if (!resolver_) Fail("this document holds no objects to refer to by path");
  return resolver_->ObjectAt(path, *this);
}

SceneObject& FieldContext::TemplateRoot(std::string_view name) const {
  if (!resolver_) Fail("templates cannot be referred to here");
  return resolver_->TemplateRoot(name, *this);
}

int64_t FieldContext::EnumValue(std::type_index type, const nlohmann::json& value) const {
  return registry_.EnumValue(type, value, *this);
}

void FieldContext::LoadRecord(std::type_index type, void* target,
                              const nlohmann::json& value) const {
  registry_.LoadRecord(type, target, value, *this);
}

std::string FieldContext::TypeName(std::type_index type) const { return registry_.TypeName(type); }

}  // namespace engine
