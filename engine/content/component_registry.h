#pragma once
// The component types that documents may name, with their fields and typed loaders.
//
// Registration is explicit: each module exposes `void RegisterXComponents(ComponentRegistry&)`,
// as engine/physics/physics_components.cpp does:
//
//   registry.RegisterEnum<NavContribution>("NavContribution",
//       {{"None", NavContribution::None}, {"Walkable", NavContribution::Walkable}});
//   registry.Register<BoxCollider>("BoxCollider")
//       .Property("size", &BoxCollider::SetSize)   // through a setter
//       .Field("navArea", &Collider::navArea);     // straight into a member
//   registry.Register<MeshCollider>("MeshCollider")
//       .Custom("mesh", [](MeshCollider& collider, const nlohmann::json& value,
//                          const FieldContext& ctx) {...});  // a reading of its own
//
// Records (plain structs read from data documents or nested in fields) register the same way with
// RegisterRecord. The value types a field may have are listed in value_loaders.h.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/field_context.h"
#include "engine/content/value_loaders.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

struct FieldInfo {
  std::string name;
  bool required = false;
  // `target` points to the registered type (the component or the record).
  std::function<void(void* target, const nlohmann::json& value, const FieldContext& ctx)> load;
};

struct TypeInfo {
  std::string name;
  std::type_index type;
  std::vector<FieldInfo> fields;  // in registration order
  // Components only: adds a default-made component to an object; and a component as the
  // registered type (the pointer the field loaders take), or nullptr when it is not one.
  Component* (*addTo)(SceneObject&) = nullptr;
  void* (*target)(Component*) = nullptr;

  bool IsComponent() const { return addTo != nullptr; }
  const FieldInfo* FindField(std::string_view field) const;
  std::string FieldNames() const;  // "skin, speed" for messages
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field read into a data member (of T or of one of its bases) with the loader of its type.
  template <class M, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& Field(std::string name, M B::*member) {
    return Add(std::move(name), false, MemberLoader(member));
  }
  // The same, and a document that leaves it out is an error.
  template <class M, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& RequiredField(std::string name, M B::*member) {
    return Add(std::move(name), true, MemberLoader(member));
  }
  // A field written through a setter, for components that check their values. A setter that
  // throws std::invalid_argument fails the field with its message.
  template <class V, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& Property(std::string name, void (B::*setter)(V)) {
    return Add(std::move(name), false,
               [setter](void* target, const nlohmann::json& value, const FieldContext& ctx) {
                 std::remove_cvref_t<V> loaded{};
                 LoadValue(value, ctx, loaded);
                 try {
                   (static_cast<T*>(target)->*setter)(std::move(loaded));
                 } catch (const std::invalid_argument& e) {
                   ctx.Fail(e.what());
                 }
               });
  }
  // A field with a loader of its own: it reads the JSON value and fails through `ctx`.
  using CustomLoader = std::function<void(T&, const nlohmann::json&, const FieldContext&)>;
  TypeBuilder& Custom(std::string name, CustomLoader load) {
    return AddCustom(std::move(name), false, std::move(load));
  }
  // The same, and a document that leaves it out is an error.
  TypeBuilder& RequiredCustom(std::string name, CustomLoader load) {
    return AddCustom(std::move(name), true, std::move(load));
  }

 private:
  template <class M, class B>
  static auto MemberLoader(M B::*member) {
    return [member](void* target, const nlohmann::json& value, const FieldContext& ctx) {
      LoadValue(value, ctx, static_cast<T*>(target)->*member);
    };
  }
  TypeBuilder& AddCustom(std::string name, bool required, CustomLoader load) {
    return Add(std::move(name), required,
               [load = std::move(load)](void* target, const nlohmann::json& value,
                                        const FieldContext& ctx) {
                 load(*static_cast<T*>(target), value, ctx);
               });
  }
  TypeBuilder& Add(std::string name, bool required, decltype(FieldInfo::load) load) {
    if (info_.FindField(name)) {
      throw std::logic_error(info_.name + " registers the field " + name + " twice");
    }
    info_.fields.push_back({std::move(name), required, std::move(load)});
    return *this;
  }

  TypeInfo& info_;
};

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // A component type, made with its default constructor when a document names it.
  template <class T>
  TypeBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "Register takes components; use RegisterRecord");
    static_assert(std::is_default_constructible_v<T>,
                  "a registered component needs a default constructor");
    TypeInfo& info = AddType(std::move(name), typeid(T));
    info.addTo = [](SceneObject& object) -> Component* { return &object.AddComponent<T>(); };
    info.target = [](Component* component) -> void* { return dynamic_cast<T*>(component); };
    return TypeBuilder<T>(info);
  }

  // A plain struct read from a JSON object, as a field value or a whole data document.
  template <class T>
  TypeBuilder<T> RegisterRecord(std::string name) {
    static_assert(std::is_default_constructible_v<T>,
                  "a registered record needs a default constructor");
    return TypeBuilder<T>(AddType(std::move(name), typeid(T)));
  }

  // The names of an enum's values, as documents write them.
  template <class E>
  void RegisterEnum(std::string name,
                    std::initializer_list<std::pair<std::string_view, E>> values) {
    static_assert(std::is_enum_v<E>);
    std::vector<std::pair<std::string, int64_t>> named;
    for (auto& [text, value] : values)
      named.emplace_back(std::string(text), static_cast<int64_t>(value));
    AddEnum(std::move(name), typeid(E), std::move(named));
  }

  const TypeInfo* FindType(std::string_view name) const;
  const TypeInfo* FindType(std::type_index type) const;
  // The registered name of a type, or its C++ name.
  std::string TypeName(std::type_index type) const;
  // Registered component type names, sorted (for messages).
  std::string ComponentNames() const;

  // Whether every required field must be in the object: not in an override of a template's
  // component, whose template has given them already.
  enum class Required { Checked, GivenElsewhere };

  // Loads the members of a JSON object into `target` (of type `type`); `ignoredKeys` are keys of
  // the object that are not fields (a component's "type" and "enabled").
  void LoadFields(const TypeInfo& type, void* target, const nlohmann::json& object,
                  const FieldContext& ctx, std::initializer_list<std::string_view> ignoredKeys = {},
                  Required required = Required::Checked) const;
  void LoadRecord(std::type_index type, void* target, const nlohmann::json& value,
                  const FieldContext& ctx) const;
  int64_t EnumValue(std::type_index type, const nlohmann::json& value,
                    const FieldContext& ctx) const;

  // Reads a whole registered record.
  template <class T>
  T ReadRecord(const nlohmann::json& value, const FieldContext& ctx) const {
    T record{};
    LoadValue(value, ctx, record);
    return record;
  }

 private:
  struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
  };
  TypeInfo& AddType(std::string name, std::type_index type);
  void AddEnum(std::string name, std::type_index type,
               std::vector<std::pair<std::string, int64_t>> values);
  void ClaimName(const std::string& name, std::type_index type);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, const TypeInfo*> typesByName_;
  std::unordered_map<std::type_index, const TypeInfo*> typesByType_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
  std::unordered_map<std::string, std::type_index>
      names_;  // every registered name, to refuse clashes
};

}  // namespace engine
