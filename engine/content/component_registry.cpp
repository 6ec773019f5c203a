/*
 * Keeps the table of types that documents can name and uses it to fill C++ objects from JSON.
 * AddType and AddEnum both go through ClaimName, which keeps names and C++ types unique across the
 * two kinds. LoadFields matches the keys of a JSON object to a type's fields and runs their
 * loaders, while LoadRecord and EnumValue start from a C++ type. Registration mistakes throw
 * std::logic_error; document mistakes are reported through the FieldContext, narrowed to the
 * member at fault.
 */
#include "engine/content/component_registry.h"

#include <cxxabi.h>

#include <algorithm>

#include "engine/content/json_file.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

std::string TypeInfo::FieldNames() const {
  std::vector<std::string> names;
  for (const FieldInfo& f : fields) names.push_back(f.name);
  // Sorted so that the error text does not depend on the order of registration.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
  return joined.empty() ? "no fields" : joined;
}

// Makes every check before it inserts, so a refused registration leaves the tables as they were.
// The type is looked up among both the types and the enums, because one C++ type may have only one
// name.
void ComponentRegistry::ClaimName(const std::string& name, std::type_index type) {
  if (name.empty()) throw std::logic_error("a registered type needs a name");
  if (names_.contains(name))
    throw std::logic_error("the type name " + name + " is registered twice");
  if (typesByType_.contains(type) || enums_.contains(type)) {
    throw std::logic_error("the C++ type of " + name + " is already registered as " +
                           TypeName(type));
  }
  names_.emplace(name, type);
}

TypeInfo& ComponentRegistry::AddType(std::string name, std::type_index type) {
  ClaimName(name, type);
  // Each TypeInfo has its own allocation, so it stays put when types_ grows. The two maps below
  // and the reference returned to the caller all point at it.
  types_.push_back(std::make_unique<TypeInfo>(TypeInfo{std::move(name), type, {}}));
  TypeInfo& info = *types_.back();
  typesByName_.emplace(info.name, &info);
  typesByType_.emplace(type, &info);
  return info;
}

void ComponentRegistry::AddEnum(std::string name, std::type_index type,
                                std::vector<std::pair<std::string, int64_t>> values) {
  ClaimName(name, type);
  enums_.emplace(type, EnumInfo{std::move(name), std::move(values)});
}

const TypeInfo* ComponentRegistry::FindType(std::string_view name) const {
  auto it = typesByName_.find(std::string(name));
  return it == typesByName_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::FindType(std::type_index type) const {
  auto it = typesByType_.find(type);
  return it == typesByType_.end() ? nullptr : it->second;
}

// Tries the registered types, then the enums, then the demangled C++ name, so error messages can
// also name a type that was never registered.
std::string ComponentRegistry::TypeName(std::type_index type) const {
  if (const TypeInfo* info = FindType(type)) return info->name;
  if (auto it = enums_.find(type); it != enums_.end()) return it->second.name;
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  // The demangler allocates its result with malloc, so it is freed here, after the copy into name.
  // On failure the pointer is null, which free accepts.
  std::free(readable);
  return name;
}

std::string ComponentRegistry::ComponentNames() const {
  std::vector<std::string> names;
  for (auto& type : types_) {
    if (type->IsComponent()) names.push_back(type->name);
  }
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
  return joined.empty() ? "none" : joined;
}

// Goes through the document's keys first and the type's fields second, so a misspelt required
// field is reported as unknown, not as missing. An optional field the document leaves out keeps
// the value target already had. Loaders write straight into target, so a failure midway leaves it
// partly filled.
void ComponentRegistry::LoadFields(const TypeInfo& type, void* target, const nlohmann::json& object,
                                   const FieldContext& ctx,
                                   std::initializer_list<std::string_view> ignoredKeys,
                                   Required required) const {
  if (!object.is_object()) ctx.Fail("expected an object, got " + DescribeJson(object));
  for (auto& [key, value] : object.items()) {
    // This comes before the field lookup, so an ignored key is skipped even if the type has a
    // field of that name.
    if (std::find(ignoredKeys.begin(), ignoredKeys.end(), key) != ignoredKeys.end()) continue;
    const FieldInfo* field = type.FindField(key);
    // The load below uses field without another check, so this relies on Fail not returning.
    if (!field)
      ctx.Member(key).Fail("unknown field of " + type.name + " (it has " + type.FieldNames() + ")");
    field->load(target, value, ctx.Member(key));
  }
  // Only the check for absent fields is skipped; the keys that are present have been checked and
  // loaded above.
  if (required == Required::GivenElsewhere) return;
  for (const FieldInfo& field : type.fields) {
    if (field.required && !object.contains(field.name))
      ctx.Member(field.name).Fail("missing required field");
  }
}

void ComponentRegistry::LoadRecord(std::type_index type, void* target, const nlohmann::json& value,
                                   const FieldContext& ctx) const {
  const TypeInfo* info = FindType(type);
  if (!info) {
    // Thrown as a logic error because the gap is in the program's registrations, and no change to
    // the document would fill it.
    throw std::logic_error("no loader for the field type " + TypeName(type) +
                           ": register it with RegisterRecord or give the field a custom loader");
  }
  LoadFields(*info, target, value, ctx);
}

// Accepts a registered name, matched exactly, or an integer that is one of the registered values.
// With Off as 0 and On as 1, "On" and 1 both return 1, while "on", 2 and 1.0 are refused with the
// list of names.
int64_t ComponentRegistry::EnumValue(std::type_index type, const nlohmann::json& value,
                                     const FieldContext& ctx) const {
  auto it = enums_.find(type);
  if (it == enums_.end()) {
    throw std::logic_error("the enum " + TypeName(type) +
                           " has no registered names: use RegisterEnum");
  }
  const EnumInfo& info = it->second;
  if (value.is_string()) {
    for (auto& [name, number] : info.values) {
      if (name == value.get<std::string>()) return number;
    }
  } else if (value.is_number_integer()) {
    for (auto& [name, number] : info.values) {
      if (number == value.get<int64_t>()) return number;
    }
  }
  std::string names;
  for (auto& [name, number] : info.values) names += (names.empty() ? "" : ", ") + name;
  ctx.Fail("expected a " + info.name + " (" + names + "), got " +
           (value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump()));
}

}  // namespace engine
