#include "runner/runner_view.h"

#include <algorithm>
#include <cmath>

#include "app/game_sounds.h"
#include "core/lifetime.h"
#include "engine/anim/animator.h"
#include "engine/fx/particle_system.h"
#include "engine/loop/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/services/haptics.h"

namespace evac {

namespace {

constexpr int kZombieSkin = 0;
constexpr int kCivilianSkin = 1;
constexpr float kJumpImpulse = 11.0f;

// Centimetres are plenty for a trace.
float Rounded(float v) { return std::round(v * 100.0f) / 100.0f; }
nlohmann::ordered_json PositionJson(glm::vec3 p) {
  return {Rounded(p.x), Rounded(p.y), Rounded(p.z)};
}

}  // namespace

// ---------------------------------------------------------------- set-up and skins

void RunnerView::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  type = _ctx.type;
  startState = _ctx.startState;
  partyNum = _ctx.PartyNum;

  agent = Owner().FindComponent<engine::NavAgent>();
  rb = Owner().FindComponent<engine::Rigidbody>();

  auto self = Self();
  AddTo(_ctx.ending->Subscribe([self] {
    if (self) Ending(self);
  }),
        *this);

  SelectSkin();

  if (type == RunnerType::man) {
    if (startState == StartState::rinning) {
      Owner().SetLayer(kCivilianLayer);
      _canTrigger = true;
      AddTo(_ctx.party->SubscribeWithSkip([self](int n) {
        if (self) StartParty(self, n);
      }),
            *this);
    } else {
      _isWaiting = true;
      _ctx.menToRescue->Value()->push_back(engine::Ref<ITouchble>(this));
    }
    _ctx.survivors->Value()->push_back(engine::Ref<ITouchble>(this));
  } else {
    AddTo(_ctx.party->SubscribeWithSkip([self](int n) {
      if (self) StartParty(self, n);
    }),
          *this);
  }
}

void RunnerView::SelectSkin() {
  // A new bag: a civilian turned zombie stops following the rescue order.
  if (disposables) disposables->Dispose();
  disposables = std::make_shared<DisposableBag>();

  for (auto& body : skin) {
    if (body) body->SetActive(false);
  }
  const size_t index = type == RunnerType::zombie ? kZombieSkin : kCivilianSkin;
  engine::SceneObject& body = skin.at(index).Get();
  body.SetActive(true);
  anim = body.FindComponent<engine::Animator>();
  _ctx._anim->SetValue(anim);

  auto self = Self();
  if (type == RunnerType::man) {
    AddTo(_ctx.rescueManIndex->Subscribe([self](int i) {
      if (self) self->NextTarget(i);
    }),
          *disposables);
    _canFinish = true;
  } else {
    Owner().SetLayer(kZombieLayer);
    _zombie = true;
    if (agent) agent->speed += _ctx.SpeedUp;
    _canTrigger = false;
    _canFinish = false;
    AddTo(_ctx.gameOver->Subscribe([self] {
      if (self) Over(self);
    }),
          *this);
    _ctx.zombies->Value()->push_back(engine::Ref<engine::SceneObject>(&Owner()));
  }
}

// ---------------------------------------------------------------- running

void RunnerView::Run() {
  agent->SetEnabled(true);
  activate = true;
  auto self = Self();
  AddTo(_ctx.survivors->Subscribe([self](const std::shared_ptr<TouchbleList>& list) {
    if (self) self->UpdateZombieTraget(list);
  }),
        *this);

  engine::Random& random = GetEngine().GetRandom();
  const int style = random.Range(1, 4);
  if (type == RunnerType::zombie) {
    Running(self);
  } else {
    NextTarget(_ctx.rescueManIndex->Value());
  }
  if (anim) {
    anim->SetSpeed(random.Range(0.8f, 1.1f));
    anim->SetFloat("Move", static_cast<float>(style));
  }
}

void RunnerView::NextTarget(int i) {
  if (!agent || !agent->Enabled()) return;
  const TouchbleList& toRescue = *_ctx.menToRescue->Value();
  // One rescued before its turn, or shot down after its catch, waits no more: the crowd passes
  // it over rather than stand for ever where it stood.
  size_t next = static_cast<size_t>(std::max(i, 0));
  auto waits = [&toRescue](size_t k) { return toRescue[k].TryGet() && toRescue[k]->isWaiting(); };
  while (next < toRescue.size() && !waits(next)) ++next;
  if (i < 0 || next >= toRescue.size()) {
    agent->SetDestination(_ctx.finishPlace);
    return;
  }
  agent->SetDestination(toRescue[next]->GetTransform().Position());
}

void RunnerView::UpdateZombieTraget(const std::shared_ptr<TouchbleList>& list) {
  if (!list || list->empty()) return;
  const engine::Ref<ITouchble>& first = list->front();
  if (ITouchble* victim = first.TryGet())
    zombieVictim = engine::Ref<engine::Transform>(&victim->GetTransform());
}

engine::Routine RunnerView::Running(engine::Ref<RunnerView> self) {
  while (self && self->activate) {
    try {
      RunnerView& view = *self;
      if (view.agent && view.agent->Enabled() && view.zombieVictim) view.ChaseVictim();
    } catch (const engine::DestroyedObjectError&) {
      // The victim or a part of ours went away during the step: chase again next frame. Any
      // other failure ends the routine, and the scheduler logs it.
    }
    co_await engine::NextFrame();
  }
}

void RunnerView::ChaseVictim() {
  const glm::vec3 victimAt = zombieVictim->Position();
  const bool sameChase =
      chased_ == zombieVictim && agent->HasDestination() && agent->Destination() == chasedAt_;
  if (sameChase) {
    const float between = glm::distance(GetTransform().Position(), victimAt);
    if (glm::distance(victimAt, chasedAt_) <= std::min(kReplanShare * between, kReplanStep)) return;
  }
  if (agent->SetDestination(victimAt)) {
    chased_ = zombieVictim;
    chasedAt_ = victimAt;
  }
}

// ---------------------------------------------------------------- contact, catch and rescue

void RunnerView::OnContactBegin(const engine::Collision& collision) {
  if (!_ctx.gameState) return;  // a runner object no level has set up
  const engine::SceneObject* other = collision.object.TryGet();
  if (!other) return;
  if (auto touched = other->FindComponent<ITouchble>()) Touch(touched);
}

void RunnerView::Touch(engine::Ref<ITouchble> t) { TouchRoutine(Self(), std::move(t)); }

engine::Routine RunnerView::TouchRoutine(engine::Ref<RunnerView> self, engine::Ref<ITouchble> t) {
  if (self->_ctx.gameState->Value() != GameState::PLAY) co_return;
  const bool byZombie = t->zombie();
  if (byZombie && self->type == RunnerType::man) {
    if (self->Catch()) co_return;  // the last civilian stays a civilian: eaten
    co_await engine::Delay(kConversionMs);
    if (!self) co_return;
    self->SelectSkin();
    self->Run();
    self->TraceHappening("turn");
  } else if (!byZombie && self->_isWaiting) {
    self->Rescue();
  }
}

bool RunnerView::Catch() {
  type = RunnerType::zombie;  // no second catch during the conversion
  if (agent) agent->ClearPath();
  TouchbleList& survivors = *_ctx.survivors->Value();
  const engine::Ref<ITouchble> me(this);
  std::erase_if(survivors, [&me](const engine::Ref<ITouchble>& entry) { return entry == me; });
  TraceHappening("catch");

  auto self = Self();
  _ctx.oneCatched->Notify();  // re-sorts the survivors, or ends the game
  if (!self) return true;
  if (!_ctx.survivors->Value()->empty()) return false;
  EatAround();
  if (anim) anim->SetTrigger("Die");
  return true;
}

void RunnerView::EatAround() {
  auto& physics = GetEngine().GetSystem<engine::PhysicsWorld>();
  const glm::vec3 centre = GetTransform().Position();
  for (const auto& collider : physics.OverlapSphere(centre, kEatRadius)) {
    const engine::Collider* c = collider.TryGet();
    if (!c) continue;
    if (auto eater = c->Owner().FindComponent<ITouchble>()) eater->Eat();
  }
}

void RunnerView::Rescue() {
  _isWaiting = false;  // first: the crowd, turning to the next one at the notification, passes it
  _ctx.oneRescued->Notify();
  // A waiting civilian caught and turned before its rescue stays a zombie: it stays on the
  // zombies' layer, where it still catches civilians (who never touch one another).
  Owner().SetLayer(_zombie ? kZombieLayer : kCivilianLayer);
  _canTrigger = true;
  if (saveFx) saveFx->Play();
  _ctx.rewards.ShowText(GetTransform().Position() + glm::vec3(0.0f, kTextHeight, 0.0f), "SAVED!");
  TraceHappening("rescue");
  Run();
}

void RunnerView::Eat() {
  if (anim) anim->SetTrigger("Eat");
}

void RunnerView::TraceHappening(const char* happening) const {
  engine::Trace& trace = GetEngine().GetTrace();
  if (!trace.Enabled()) return;
  trace.Record(happening, {{"runner", Owner().Name()},
                           {"position", PositionJson(GetTransform().Position())},
                           {"survivors", _ctx.survivors->Value()->size()}});
}

// ---------------------------------------------------------------- shots

bool RunnerView::TakeShoot(DamageType damageType) {
  if (!_zombie || !activate) return false;
  if (agent) agent->SetEnabled(false);
  for (auto& renderer : smr) {
    if (renderer) renderer->material = dead;
  }
  if (anim) anim->SetTrigger("Die");
  if (auto capsule = Owner().FindComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
  if (damageType == DamageType::bullet) {
    GetEngine().GetSystem<engine::Haptics>().LightImpact();
    PlaySound(sounds::kZombieHit);  // blasts and balls make their own noise
  }
  const engine::Ref<engine::SceneObject> me(&Owner());
  // Paid once: a zombie leaves the list at its death.
  if (std::erase_if(*_ctx.zombies->Value(), [&me](const auto& entry) { return entry == me; }) > 0) {
    _ctx.rewards.AddCoins(_ctx.rewards.coinsPerKill);
    _ctx.rewards.ShowText(GetTransform().Position() + glm::vec3(0.0f, kTextHeight, 0.0f),
                          "+" + std::to_string(_ctx.rewards.coinsPerKill));
  }
  if (_isWaiting) {
    // Caught before anyone reached it, it can never be rescued now: whoever heads for it looks
    // for the next one.
    _isWaiting = false;
    _ctx.rescueManIndex->SetValueAndForceNotify(_ctx.rescueManIndex->Value());
  }
  GetEngine().GetTrace().Record("kill", {{"runner", Owner().Name()},
                                         {"damage", ToString(damageType)},
                                         {"position", PositionJson(GetTransform().Position())}});
  return true;
}

// ---------------------------------------------------------------- parties and the end

engine::Routine RunnerView::StartParty(engine::Ref<RunnerView> self, int n) {
  if (n != self->partyNum) co_return;
  if (n != 0) {
    co_await engine::Delay(kPartyDelayMs);
    if (!self) co_return;
  }
  self->Run();
}

engine::Routine RunnerView::Ending(engine::Ref<RunnerView> self) {
  co_await engine::Delay(kEndingMs);
  if (!self) co_return;
  self->activate = false;
  self->Owner().SetActive(false);
}

engine::Routine RunnerView::Over(engine::Ref<RunnerView> self) {
  co_await engine::Delay(kGameOverStopMs);
  if (!self) co_return;
  self->activate = false;
  if (self->anim) self->anim->SetFloat("Move", 0.0f);
  if (self->agent) self->agent->SetEnabled(false);
}

void RunnerView::JumpToHeli() { JumpToHeliRoutine(Self()); }

engine::Routine RunnerView::JumpToHeliRoutine(engine::Ref<RunnerView> self) {
  co_await engine::Delay(self->GetEngine().GetRandom().Range(100, 300));
  if (!self) co_return;
  if (self->anim) self->anim->SetTrigger("Jump");
  const glm::vec3 forward = self->GetTransform().Forward();
  if (self->rb) {
    // The agent runs a kinematic body, which no impulse moves: the leap is a free fall.
    if (self->agent) self->agent->SetEnabled(false);
    self->rb->SetKinematic(false);
    self->rb->SetUseGravity(true);
    self->rb->AddImpulse({kJumpImpulse * forward.x, kJumpImpulse, kJumpImpulse * forward.z});
  }
  co_await engine::Delay(1500);
  if (!self) co_return;
  self->Owner().SetActive(false);
}

}  // namespace evac
