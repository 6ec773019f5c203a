#pragma once
// Typed readers for field values. Supported types:
//   bool; integers (a JSON integer in range); float (a number within its range), double (any
//   number); std::string;
//   glm::vec2 / vec3 / vec4 ([x, y, ...]; a vec4 colour may also be "#RRGGBB" or "#RRGGBBAA");
//   glm::quat: [x, y, z, w], or [x, y, z] Euler angles in degrees (applied Z, then X, then Y);
//   enums registered with ComponentRegistry::RegisterEnum (by name, or by number);
//   std::vector of any of these; records registered with ComponentRegistry::RegisterRecord;
//   nlohmann::json (kept as written);
//   Ref<SceneObject>, Ref<Transform>, Ref<C> for a component or interface C: a path in the same
//   document ("Bodies/Zombie", "" for the root), {"template": "Runner"} for a template's root
//   object, or null for no reference.

#include <concepts>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/field_context.h"
#include "engine/content/json_file.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

// The rotation of Euler angles in degrees: about Z, then X, then Y.
glm::quat EulerDegrees(glm::vec3 degrees);

namespace content_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// A number that fits a float; a double beyond its range fails rather than becoming infinite.
float ReadFloat(const nlohmann::json& value, const FieldContext& ctx);
void ReadFloats(const nlohmann::json& value, const FieldContext& ctx, float* out, int count);
glm::vec4 ReadColour(const nlohmann::json& value, const FieldContext& ctx);
glm::quat ReadRotation(const nlohmann::json& value, const FieldContext& ctx);
int64_t ReadInteger(const nlohmann::json& value, const FieldContext& ctx, int64_t min,
                    uint64_t max);
// The object a reference names; null when the value is JSON null.
SceneObject* ReferencedObject(const nlohmann::json& value, const FieldContext& ctx);
// "the object at "Bodies/Zombie"" or "the template "Runner"", for messages.
std::string DescribeReference(const nlohmann::json& value);

template <class T>
void LoadRef(const nlohmann::json& value, const FieldContext& ctx, Ref<T>& out) {
  SceneObject* object = ReferencedObject(value, ctx);
  if (!object) {
    out = {};
  } else if constexpr (std::is_same_v<T, SceneObject>) {
    out = Ref<SceneObject>(object);
  } else if constexpr (std::is_same_v<T, Transform>) {
    out = Ref<Transform>(&object->GetTransform());
  } else {
    static_assert(std::is_polymorphic_v<T>, "a referenced component type must be polymorphic");
    out = object->FindComponent<T>();
    if (!out) ctx.Fail(DescribeReference(value) + " has no " + ctx.TypeName(typeid(T)));
  }
}

}  // namespace content_detail

// Reads `value` into `out`; a wrong value fails through `ctx` with a ContentError.
template <class V>
void LoadValue(const nlohmann::json& value, const FieldContext& ctx, V& out) {
  using namespace content_detail;
  if constexpr (std::is_same_v<V, bool>) {
    if (!value.is_boolean()) ctx.Fail("expected true or false, got " + DescribeJson(value));
    out = value.get<bool>();
  } else if constexpr (std::is_integral_v<V>) {
    using Limits = std::numeric_limits<V>;
    out = static_cast<V>(ReadInteger(value, ctx, static_cast<int64_t>(Limits::min()),
                                     static_cast<uint64_t>(Limits::max())));
  } else if constexpr (std::is_same_v<V, float>) {
    out = ReadFloat(value, ctx);
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!value.is_number()) ctx.Fail("expected a number, got " + DescribeJson(value));
    out = value.get<V>();
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!value.is_string()) ctx.Fail("expected a string, got " + DescribeJson(value));
    out = value.get<std::string>();
  } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3>) {
    ReadFloats(value, ctx, glm::value_ptr(out), V::length());
  } else if constexpr (std::is_same_v<V, glm::vec4>) {
    out = ReadColour(value, ctx);
  } else if constexpr (std::is_same_v<V, glm::quat>) {
    out = ReadRotation(value, ctx);
  } else if constexpr (std::is_same_v<V, nlohmann::json>) {
    out = value;
  } else if constexpr (std::is_enum_v<V>) {
    out = static_cast<V>(ctx.EnumValue(typeid(V), value));
  } else if constexpr (IsRef<V>::value) {
    LoadRef(value, ctx, out);
  } else if constexpr (IsVector<V>::value) {
    if (!value.is_array()) ctx.Fail("expected an array, got " + DescribeJson(value));
    V items;
    items.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      typename V::value_type item{};
      LoadValue(value[i], ctx.Element(i), item);
      items.push_back(std::move(item));
    }
    out = std::move(items);
  } else if constexpr (std::is_class_v<V>) {
    ctx.LoadRecord(typeid(V), &out, value);
  } else {
    static_assert(sizeof(V) == 0, "no loader for this field type; register a custom loader");
  }
}

}  // namespace engine
