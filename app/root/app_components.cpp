#include "app/root/app_components.h"

#include "app/prefabs_info.h"
#include "app/root/enter_point.h"
#include "camera/camera_view.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/content_system.h"
#include "props/elevator_view.h"
#include "props/fly_camera_view.h"
#include "props/help_view.h"
#include "props/party_trigger_view.h"
#include "runner/runner_view.h"
#include "shooting/barrel_view.h"
#include "shooting/gun_view.h"
#include "shooting/wrecking_ball_view.h"
#include "ui/canvas_text_view.h"
#include "ui/finish_text_view.h"
#include "ui/game_info_view.h"

namespace evac {

namespace {

using engine::FieldContext;
using engine::Ref;
using engine::SceneObject;

// A template's root object: {"template": "Runner"}. A path into the template list itself
// would hand out a piece of the list, never a template.
Ref<SceneObject> LoadTemplateObject(const nlohmann::json& value, const FieldContext& ctx) {
  if (!value.is_object() || !value.contains("template"))
    ctx.Fail("expected {\"template\": \"<Name>\"}");
  Ref<SceneObject> object;
  engine::LoadValue(value, ctx, object);
  return object;
}

// Whether a template list that leaves the field out is broken content: every level has a gun,
// and any level description may list barrels and wrecking balls.
enum class Need { Optional, Required };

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
void TemplateField(engine::TypeBuilder<PrefabsInfo>& type, const char* name,
                   Ref<View> PrefabsInfo::*typed, Ref<SceneObject> PrefabsInfo::Objects::*object,
                   Need need = Need::Optional, void (*check)(const View&) = nullptr) {
  auto load = [typed, object, check](PrefabsInfo& info, const nlohmann::json& value,
                                     const FieldContext& ctx) {
    info.objects.*object = LoadTemplateObject(value, ctx);
    engine::LoadValue(value, ctx, info.*typed);
    if (check && info.*typed) check(*(info.*typed));
  };
  if (need == Need::Required) {
    type.RequiredCustom(name, load);
  } else {
    type.Custom(name, load);
  }
}

void RegisterPrefabsInfo(engine::ComponentRegistry& registry) {
  auto type = registry.Register<PrefabsInfo>("PrefabsInfo");
  using O = PrefabsInfo::Objects;
  TemplateField(type, "camera", &PrefabsInfo::camera, &O::camera);
  type.Custom("finishObj",
              [](PrefabsInfo& info, const nlohmann::json& value, const FieldContext& ctx) {
                info.finishObj = LoadTemplateObject(value, ctx);
              });
  TemplateField(type, "canvasTextView", &PrefabsInfo::canvasTextView, &O::canvasTextView);
  TemplateField(type, "runnerView", &PrefabsInfo::runnerView, &O::runnerView, Need::Optional,
                &RequireBothSkins);
  TemplateField(type, "partyTriggerView", &PrefabsInfo::partyTriggerView, &O::partyTriggerView);
  type.Custom("elevators",
              [](PrefabsInfo& info, const nlohmann::json& value, const FieldContext& ctx) {
                if (!value.is_array()) ctx.Fail("expected a list of templates");
                info.elevators.clear();
                info.objects.elevators.clear();
                for (size_t i = 0; i < value.size(); ++i) {
                  const FieldContext element = ctx.Element(i);
                  info.objects.elevators.push_back(LoadTemplateObject(value[i], element));
                  engine::LoadValue(value[i], element, info.elevators.emplace_back());
                }
              });
  TemplateField(type, "gunView", &PrefabsInfo::gunView, &O::gunView, Need::Required);
  TemplateField(type, "barrelView", &PrefabsInfo::barrelView, &O::barrelView, Need::Required);
  TemplateField(type, "wreckingBall", &PrefabsInfo::wreckingBall, &O::wreckingBall, Need::Required);
  TemplateField(type, "helpView", &PrefabsInfo::helpView, &O::helpView);
  TemplateField(type, "flyCameraView", &PrefabsInfo::flyCameraView, &O::flyCameraView);
}

}  // namespace

void RegisterAppComponents(engine::ComponentRegistry& registry) {
  RegisterPrefabsInfo(registry);
  registry.Register<EnterPoint>("EnterPoint")
      .RequiredField("prefabs", &EnterPoint::prefabs)
      .RequiredField("gameInfoView", &EnterPoint::gameInfoView)
      .RequiredField("othersParent", &EnterPoint::othersParent)
      .Field("disposableCanvas", &EnterPoint::disposableCanvas)
      .Field("finishTextView", &EnterPoint::finishTextView);
}

}  // namespace evac
