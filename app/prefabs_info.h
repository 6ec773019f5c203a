#pragma once
// The list of template objects, a content asset: the root component of
// content/Templates/PrefabsInfo.json, whose fields name the other templates.

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace evac {

class CameraView;
class CanvasTextView;
class RunnerView;
class PartyTriggerView;
class ElevatorView;
class GunView;
class BarrelView;
class WreckingBallView;
class HelpView;
class FlyCameraView;

class PrefabsInfo : public engine::Component {
 public:
  engine::Ref<CameraView> camera;
  engine::Ref<engine::SceneObject> finishObj;
  engine::Ref<CanvasTextView> canvasTextView;
  engine::Ref<RunnerView> runnerView;
  engine::Ref<PartyTriggerView> partyTriggerView;
  std::vector<engine::Ref<ElevatorView>> elevators;
  engine::Ref<GunView> gunView;
  engine::Ref<BarrelView> barrelView;
  engine::Ref<WreckingBallView> wreckingBall;
  engine::Ref<HelpView> helpView;
  engine::Ref<FlyCameraView> flyCameraView;

  // The template root objects the fields above name, under the same names: what the content
  // hands out for instantiation. A typed field is filled as well once its view class is
  // registered for content (see app_components.cpp); these are always filled.
  struct Objects {
    engine::Ref<engine::SceneObject> camera;
    engine::Ref<engine::SceneObject> canvasTextView;
    engine::Ref<engine::SceneObject> runnerView;
    engine::Ref<engine::SceneObject> partyTriggerView;
    std::vector<engine::Ref<engine::SceneObject>> elevators;
    engine::Ref<engine::SceneObject> gunView;
    engine::Ref<engine::SceneObject> barrelView;
    engine::Ref<engine::SceneObject> wreckingBall;
    engine::Ref<engine::SceneObject> helpView;
    engine::Ref<engine::SceneObject> flyCameraView;
  } objects;
};

}  // namespace evac
