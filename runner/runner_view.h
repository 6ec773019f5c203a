#pragma once
// The component on every runner object: civilian or zombie. A civilian runs from one waiting
// civilian to the next in rescue order and then to the finish; a zombie chases the civilian at the
// back of the crowd. A zombie that touches a civilian catches it, and 350 ms later that civilian
// is a zombie too; a free civilian that touches a waiting one rescues it.
//
// Its routines (the catch, party starts, the ending, the game over) hold the view by Ref across
// their waits and stop quietly when the runner's object went away meanwhile.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "app/finisher.h"
#include "app/game_enums.h"
#include "app/level_rewards.h"
#include "app/party_starter.h"
#include "app/shootable.h"
#include "app/touchble.h"
#include "core/disposable_bag.h"
#include "core/observable_value.h"
#include "core/reactive_event.h"
#include "core/reactive_trigger.h"
#include "engine/async/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "runner/crowd_lists.h"

namespace engine {
class Animator;
struct Material;
class NavAgent;
class ParticleSystem;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace evac {

class RunnerView : public engine::Component,
                   public ITouchble,
                   public Finisher,
                   public IPartyStarter,
                   public IShootable {
 public:
  // Layers of the physics project: what a running civilian and a zombie collide as.
  static constexpr int kZombieLayer = 8;
  static constexpr int kCivilianLayer = 9;
  // A caught civilian turns into a zombie after this long.
  static constexpr int kConversionMs = 350;
  // Parties other than 0 set off this long after their number is called.
  static constexpr int kPartyDelayMs = 1000;
  static constexpr int kEndingMs = 500;
  static constexpr int kGameOverStopMs = 1000;
  // Everyone this close to the last civilian when it is caught joins the meal.
  static constexpr float kEatRadius = 1.5f;
  // A chasing zombie sets a new destination once its victim has moved on from the last one by
  // more than this share of the distance between them, or kReplanStep: the horde far behind
  // re-plans now and then, a zombie about to catch follows every step. A step that short keeps
  // the agent's path and moves only its end.
  static constexpr float kReplanShare = 0.1f;
  static constexpr float kReplanStep = 0.5f;

  struct Ctx {
    std::shared_ptr<ObservableValue<GameState>> gameState;
    RunnerType type = RunnerType::man;
    StartState startState = StartState::rinning;
    glm::vec3 finishPlace{0.0f};
    int PartyNum = 0;
    std::shared_ptr<ObservableValue<engine::Ref<engine::Animator>>> _anim;
    std::shared_ptr<TouchbleListCell> menToRescue;
    std::shared_ptr<ObservableValue<int>> rescueManIndex;
    std::shared_ptr<ReactiveTrigger> oneRescued;
    std::shared_ptr<TouchbleListCell> survivors;
    std::shared_ptr<ReactiveTrigger> oneCatched;
    std::shared_ptr<ReactiveEvent<int>> party;
    std::shared_ptr<ReactiveTrigger> ending;
    float SpeedUp = 0.0f;
    std::shared_ptr<ReactiveTrigger> gameOver;
    std::shared_ptr<SceneObjectListCell> zombies;
    LevelRewards rewards{};  // a kill pays coins; kills and rescues raise floating texts
  };

  RunnerView() = default;

  // Set-up by the runner's entity, once.
  void SetMain(Ctx ctx);

  // ---- ITouchble
  bool isWaiting() const override { return _isWaiting; }
  void isWaiting(bool value) override { _isWaiting = value; }
  void Touch(engine::Ref<ITouchble> t) override;
  float distanceFromStart() const override { return _distanceFromStart; }
  void distanceFromStart(float value) override { _distanceFromStart = value; }
  float distanceToFinish() const override { return _distanceToFinish; }
  void distanceToFinish(float value) override { _distanceToFinish = value; }
  engine::Transform& GetTransform() const override { return engine::Component::GetTransform(); }
  bool zombie() const override { return _zombie; }
  void zombie(bool value) override { _zombie = value; }
  void Eat() override;

  // ---- Finisher, IPartyStarter
  bool canFinish() const override { return _canFinish; }
  void canFinish(bool value) override { _canFinish = value; }
  bool canTrigger() const override { return _canTrigger; }
  void canTrigger(bool value) override { _canTrigger = value; }

  // A floating text this high over a runner's feet.
  static constexpr float kTextHeight = 2.0f;

  // ---- IShootable: only a zombie on the move can be shot; a kill pays its reward.
  bool TakeShoot(DamageType damageType) override;

  // A leap towards the helicopter, then out of sight: the finish starts it for the civilians on
  // the move as the crowd reaches the line, before its own figures take over.
  void JumpToHeli();

  // ---- engine hooks
  void OnContactBegin(const engine::Collision& collision) override;
  void OnDisabled() override { activate = false; }
  void OnDestroyed() override { activate = false; }

  // ---- state, in the order the runner's life uses it
  Ctx _ctx;
  RunnerType type = RunnerType::man;
  StartState startState = StartState::rinning;
  int partyNum = 0;
  std::vector<engine::Ref<engine::SceneObject>>
      skin;  // from the template: zombie body, civilian body
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::Animator> anim;  // of the active body
  engine::Ref<engine::Transform> zombieVictim;
  engine::Ref<engine::Rigidbody> rb;
  bool activate = false;                       // in play: the chase loop runs, a zombie can be shot
  std::shared_ptr<DisposableBag> disposables;  // the civilian's following of the rescue order
  std::vector<engine::Ref<engine::Renderer>> smr;  // from the template: take `dead` when shot
  engine::Ref<engine::ParticleSystem> saveFx;      // from the template: played on a rescue
  std::shared_ptr<engine::Material> dead;          // from the template

 private:
  engine::Ref<RunnerView> Self() { return engine::Ref<RunnerView>(this); }

  void SelectSkin();
  void Run();
  void NextTarget(int i);
  void UpdateZombieTraget(const std::shared_ptr<TouchbleList>& list);
  // The chase loop's step: heads for the victim if it has moved on enough (kReplanShare).
  void ChaseVictim();
  // The catch up to its wait; true when it took the last civilian.
  bool Catch();
  void Rescue();
  void EatAround();
  void TraceHappening(const char* type) const;

  static engine::Routine Running(engine::Ref<RunnerView> self);
  static engine::Routine TouchRoutine(engine::Ref<RunnerView> self, engine::Ref<ITouchble> t);
  static engine::Routine StartParty(engine::Ref<RunnerView> self, int n);
  static engine::Routine Ending(engine::Ref<RunnerView> self);
  static engine::Routine Over(engine::Ref<RunnerView> self);
  static engine::Routine JumpToHeliRoutine(engine::Ref<RunnerView> self);

  bool _isWaiting = false;
  bool _zombie = false;
  float _distanceFromStart = 0.0f;
  float _distanceToFinish = 0.0f;
  bool _canTrigger = false;
  bool _canFinish = false;
  // Whom the agent's destination was last set to, and where that victim stood then.
  engine::Ref<engine::Transform> chased_;
  glm::vec3 chasedAt_{0.0f};
};

}  // namespace evac
