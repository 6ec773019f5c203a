#include "app/app_components.h"

#include "app/enter_point.h"
#include "app/prefabs_info.h"
#include "camera/camera_view.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/content_system.h"
#include "runner/runner_view.h"
#include "ui/game_info_view.h"

namespace evac {

namespace {

using engine::FieldContext;
using engine::Ref;
using engine::SceneObject;

// A template's root object: {"template": "Runner"}. A path into the template list itself
// would hand out a piece of the list, never a template.
Ref<SceneObject> LoadTemplateObject(const nlohmann::json& value, const FieldContext& ctx) {
  if (!value.is_object() || !value.contains("template")) ctx.Fail("expected {\"template\": \"<Name>\"}");
  Ref<SceneObject> object;
  engine::LoadValue(value, ctx, object);
  return object;
}

// Every level has civilians, and a caught one turns zombie: the runner template needs both
// bodies, skin[0] for a zombie and skin[1] for a civilian.
void RequireBothSkins(const RunnerView& view) {
  const bool complete = view.skin.size() >= 2 && view.skin[0] && view.skin[1];
  if (complete) return;
  const engine::SceneObject& root = view.Owner();
  std::string file = view.GetEngine().GetSystem<engine::ContentSystem>().TemplateFileOf(root);
  if (file.empty()) file = "Templates/" + root.Name() + ".json";
  throw engine::ContentError(file, root.Name() + ".RunnerView.skin",
                             "a runner needs two skins, [\"<zombie body>\", \"<civilian body>\"]");
}

// A field naming one template, kept as its root object and, where the view type is known, as
// that view (which the template's root must carry, and `check` may look at).
template <class View>
void TemplateField(engine::TypeBuilder<PrefabsInfo>& type, const char* name, Ref<View> PrefabsInfo::*typed,
                   Ref<SceneObject> PrefabsInfo::Objects::*object, void (*check)(const View&) = nullptr) {
  type.Custom(name, [typed, object, check](PrefabsInfo& info, const nlohmann::json& value,
                                           const FieldContext& ctx) {
    info.objects.*object = LoadTemplateObject(value, ctx);
    engine::LoadValue(value, ctx, info.*typed);
    if (check && info.*typed) check(*(info.*typed));
  });
}

// The same for a template whose view type is not part of the game yet: only the object is kept.
void ObjectField(engine::TypeBuilder<PrefabsInfo>& type, const char* name,
                 Ref<SceneObject> PrefabsInfo::Objects::*object) {
  type.Custom(name, [object](PrefabsInfo& info, const nlohmann::json& value, const FieldContext& ctx) {
    info.objects.*object = LoadTemplateObject(value, ctx);
  });
}

void RegisterPrefabsInfo(engine::ComponentRegistry& registry) {
  auto type = registry.Register<PrefabsInfo>("PrefabsInfo");
  using O = PrefabsInfo::Objects;
  TemplateField(type, "camera", &PrefabsInfo::camera, &O::camera);
  type.Custom("finishObj", [](PrefabsInfo& info, const nlohmann::json& value, const FieldContext& ctx) {
    info.finishObj = LoadTemplateObject(value, ctx);
  });
  ObjectField(type, "canvasTextView", &O::canvasTextView);
  TemplateField(type, "runnerView", &PrefabsInfo::runnerView, &O::runnerView, &RequireBothSkins);
  ObjectField(type, "partyTriggerView", &O::partyTriggerView);
  type.Custom("elevators", [](PrefabsInfo& info, const nlohmann::json& value, const FieldContext& ctx) {
    if (!value.is_array()) ctx.Fail("expected a list of templates");
    info.objects.elevators.clear();
    for (size_t i = 0; i < value.size(); ++i) {
      info.objects.elevators.push_back(LoadTemplateObject(value[i], ctx.Element(i)));
    }
  });
  ObjectField(type, "gunView", &O::gunView);
  ObjectField(type, "barrelView", &O::barrelView);
  ObjectField(type, "wreckingBall", &O::wreckingBall);
  ObjectField(type, "helpView", &O::helpView);
  ObjectField(type, "flyCameraView", &O::flyCameraView);
}

}  // namespace

void RegisterAppComponents(engine::ComponentRegistry& registry) {
  RegisterPrefabsInfo(registry);
  registry.Register<EnterPoint>("EnterPoint")
      .RequiredField("prefabs", &EnterPoint::prefabs)
      .RequiredField("gameInfoView", &EnterPoint::gameInfoView)
      .RequiredField("othersParent", &EnterPoint::othersParent)
      .Field("disposableCanvas", &EnterPoint::disposableCanvas);
}

}  // namespace evac
