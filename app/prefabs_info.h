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
};

}  // namespace evac
