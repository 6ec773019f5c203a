#pragma once
// The heads-up display of the main scene. It shows the level label ("Level 3" for level index 2,
// the raw index plus one, growing past the size of the level set), sets up the state screens,
// counts level starts, times each play in whole seconds, and reports "level_start" and
// "level_finish" to the analytics, sending each at once. Quitting reports a "leave".

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"
#include "engine/async/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/services/analytics_params.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace engine {
class AnalyticsReporter;
}

namespace evac {

class AimEntity;
class AimView;
class DragToShoot;
class FailView;
class ResultView;
class StartCountView;

class GameInfoView : public engine::Component {
 public:
  struct ctx {
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
    std::shared_ptr<ReadOnlyObservableValue<int>> _levelIndex;
    std::shared_ptr<ObservableValue<int>> levelCounter;
    std::shared_ptr<ObservableValue<glm::vec2>> drag;
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    std::shared_ptr<ReactiveTrigger> onClick;
  };

  static constexpr int kSecondMs = 1000;

  // Set in the scene.
  engine::Ref<engine::Text> levelnumText;
  engine::Ref<AimView> aimView;        // the reticle
  engine::Ref<engine::Canvas> canvas;  // the HUD's canvas, which bounds the reticle
  engine::Ref<DragToShoot> _dragToShootScreen;
  engine::Ref<ResultView> _resultScreen;
  engine::Ref<FailView> _failScreen;
  engine::Ref<StartCountView> _startCount;

  // Called once by the user interface entity, while the state is still NONE.
  void SetMain(ctx context);

  int SceneCount() const { return sceneCount; }
  // The level's 1-based place in the level set, and the 1-based pass through the set.
  int CalcLevel(int i) const;
  int CalcLoop(int i) const;
  // Whole seconds of the current or last play: 1 as play begins, 1 more each second.
  int PlayTime() const { return _time; }

 private:
  void CreateStartCount();
  void CreateResult();
  void CreateDragToShoot();
  void CreateFail();
  void LevelConunter(int i);
  void CreateAim();
  void ReactGameState(GameState state);
  static engine::Routine TimeCounter(engine::Ref<GameInfoView> self);
  // The entries both events begin with, in their order.
  engine::AnalyticsParams LevelParams() const;
  // Reports the event and sends it at once.
  void Report(const std::string& name, const engine::AnalyticsParams& params);
  void SendLevelStartEvent();
  void SendLevelFinishEvent(const std::string& result);
  void OnApplicationQuit();

  ctx _ctx;
  engine::AnalyticsReporter* reporter = nullptr;  // the engine's, obtained at set-up
  bool counting = false;
  int _time = 0;
  int sceneCount = 0;  // level scenes in the build
  int _continue = 0;
  int timeCounterRuns = 0;  // a counter left over from an earlier play stops at its next step
  std::shared_ptr<AimEntity> _aim;
};

}  // namespace evac
