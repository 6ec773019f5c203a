#include "autoplay/sight.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "flow/game_input.h"
#include "props/finish_view.h"
#include "runner/runner_view.h"
#include "shooting/aim_view.h"
#include "shooting/ball.h"
#include "shooting/barrel_view.h"

namespace evac {

namespace {

// The screens the player reacts to, by the names of their objects in the main scene.
constexpr const char* kStartPrompt = "DragToShoot";
constexpr const char* kButtonNames[] = {"NextButton", "RetryButton"};

// Who is who changes only when a level is built; a fresh look now and then catches the rest.
constexpr uint64_t kCastRefreshFrames = 30;

// Where on a body the player aims, above its feet, and how wide it is.
constexpr float kChestHeight = 1.0f;
constexpr float kRunnerRadius = 0.4f;
constexpr float kBarrelMiddle = 0.7f;
constexpr float kBarrelRadius = 0.55f;
constexpr float kBallRadius = 1.2f;
constexpr float kChainTop = 3.5f;  // the top of a ball's chain above its middle, which a shot releases

// A point this close to the canvas edge is out of reach for a tap or a shot.
constexpr float kScreenMargin = 4.0f;

template <class Visit>
void VisitObjects(engine::SceneObject& object, const Visit& visit) {
  visit(object);
  for (const auto& child : object.Children()) {
    if (!child->IsDestroyed()) VisitObjects(*child, visit);
  }
}

std::optional<glm::vec2> CentreIfShown(const engine::Ref<engine::SceneObject>& object) {
  const engine::SceneObject* shown = object.TryGet();
  if (!shown || !shown->ActiveInHierarchy()) return std::nullopt;
  const auto rect = shown->FindComponent<engine::RectTransform>();
  if (!rect) return std::nullopt;
  return rect->Rect().Center();
}

template <class T>
bool AnyGone(const std::vector<engine::Ref<T>>& refs) {
  return std::any_of(refs.begin(), refs.end(), [](const auto& ref) { return !ref; });
}

}  // namespace

void Sight::Look(engine::Engine& engine) {
  const engine::EngineOptions& options = engine.Options();
  canvas_ = {static_cast<float>(options.width), static_cast<float>(options.height)};
  const uint64_t frame = engine.GetTime().frameCount;
  if (CastIsStale(frame)) {
    CollectCast(engine);
    castFrame_ = frame;
  }
  ReadScreens();
  ReadReticle();
  ReadCourse(engine);
}

bool Sight::CastIsStale(uint64_t frame) const {
  if (castFrame_ == 0 || frame >= castFrame_ + kCastRefreshFrames) return true;
  if (!aim_ || !aimRect_ || AnyGone(barrels_) || AnyGone(balls_)) return true;
  return std::any_of(runners_.begin(), runners_.end(), [](const auto& r) { return !r.view; });
}

void Sight::CollectCast(engine::Engine& engine) {
  runners_.clear();
  barrels_.clear();
  balls_.clear();
  finish_ = {};
  aim_ = {};
  aimRect_ = {};
  startPrompt_ = {};
  buttons_.clear();
  for (engine::Scene* scene : engine.LoadedScenes()) {
    for (const auto& root : scene->Roots()) {
      if (root->IsDestroyed()) continue;
      VisitObjects(*root, [this](engine::SceneObject& object) {
        if (auto runner = object.FindComponent<RunnerView>()) {
          runners_.push_back({runner, object.FindComponent<engine::CapsuleCollider>()});
        } else if (auto barrel = object.FindComponent<BarrelView>()) {
          barrels_.push_back(barrel);
        } else if (auto ball = object.FindComponent<Ball>()) {
          balls_.push_back(ball);
        } else if (auto finish = object.FindComponent<FinishView>()) {
          finish_ = finish;
        } else if (auto aim = object.FindComponent<AimView>()) {
          aim_ = aim;
          aimRect_ = object.FindComponent<engine::RectTransform>();
        } else if (object.Name() == kStartPrompt) {
          startPrompt_ = engine::Ref<engine::SceneObject>(&object);
        } else if (std::find(std::begin(kButtonNames), std::end(kButtonNames), object.Name()) !=
                   std::end(kButtonNames)) {
          buttons_.emplace_back(&object);
        }
      });
    }
  }
}

void Sight::ReadScreens() {
  const engine::SceneObject* prompt = startPrompt_.TryGet();
  startTap_.reset();
  if (prompt && prompt->ActiveInHierarchy()) startTap_ = canvas_ * 0.5f;
  button_.reset();
  for (const auto& button : buttons_) {
    if (auto centre = CentreIfShown(button)) button_ = centre;
  }
}

void Sight::ReadReticle() {
  reticle_.shown = false;
  const AimView* aim = aim_.TryGet();
  engine::RectTransform* rect = aimRect_.TryGet();
  if (!aim || !rect) return;
  reticle_.shown = aim->Owner().ActiveInHierarchy();
  reticle_.position = rect->PivotPoint();
  reticle_.gain = GameInput::kDragFactor * aim->sensetive;
  reticle_.lag = std::clamp(aim->zapazdovanie, 0.0f, 1.0f);
}

glm::vec2 Sight::ToScreen(glm::vec3 world) const {
  const glm::vec3 screen = camera_->WorldToScreen(world);
  return {screen.x, screen.y};
}

SeenProp Sight::SeeProp(PropKind kind, engine::Ref<engine::SceneObject> object, glm::vec3 world,
                        float radius, glm::vec3 below, glm::vec3 above,
                        const std::vector<Track>& before, float realSeconds) const {
  SeenProp prop;
  static_cast<SeenTarget&>(prop) = See(std::move(object), world, radius, before, realSeconds);
  prop.kind = kind;
  prop.screenBottom = ToScreen(world + below);
  prop.screenTop = ToScreen(world + above);
  return prop;
}

SeenTarget Sight::See(engine::Ref<engine::SceneObject> object, glm::vec3 world, float radius,
                      const std::vector<Track>& before, float realSeconds) const {
  SeenTarget seen;
  seen.object = std::move(object);
  seen.world = world;
  const engine::Camera* camera = camera_;
  const glm::vec3 screen = camera->WorldToScreen(world);
  seen.screen = {screen.x, screen.y};
  const glm::vec3 side = camera->WorldToScreen(world + camera->GetTransform().Right() * radius);
  seen.screenRadius = glm::distance(glm::vec2(side.x, side.y), seen.screen);
  seen.depth = screen.z;
  seen.inFront = screen.z > camera->nearClip;
  seen.onScreen = seen.inFront && seen.screen.x >= kScreenMargin &&
                  seen.screen.y >= kScreenMargin && seen.screen.x <= canvas_.x - kScreenMargin &&
                  seen.screen.y <= canvas_.y - kScreenMargin;
  for (const Track& track : before) {
    if (!(track.object == seen.object)) continue;
    if (realSeconds > 0.0f) seen.velocity = (world - track.world) / realSeconds;
    seen.screenVelocity = seen.screen - track.screen;
    break;
  }
  return seen;
}

void Sight::ReadCourse(engine::Engine& engine) {
  zombies_.clear();
  survivors_.clear();
  shields_.clear();
  props_.clear();
  camera_ = engine::Camera::Main(engine);
  std::vector<Track> before;
  before.swap(tracks_);
  if (!camera_) return;
  const float realSeconds = engine.GetTime().unscaledDeltaTime;

  for (const RunnerInCast& runner : runners_) {
    const RunnerView* view = runner.view.TryGet();
    if (!view || !view->Owner().ActiveInHierarchy()) continue;
    const engine::CapsuleCollider* body = runner.body.TryGet();
    if (!body || !body->Enabled()) continue;  // out of the way: shot down
    const glm::vec3 feet = view->GetTransform().Position();
    const glm::vec3 chest = feet + glm::vec3(0.0f, kChestHeight, 0.0f);
    const engine::Ref<engine::SceneObject> object(&view->Owner());
    if (view->zombie() && view->activate) {
      zombies_.push_back(See(object, chest, kRunnerRadius, before, realSeconds));
      continue;
    }
    shields_.push_back(See(object, chest, kRunnerRadius, {}, 0.0f));
    if (view->type == RunnerType::man && view->activate && !view->isWaiting()) survivors_.push_back(feet);
  }
  if (const FinishView* finish = finish_.TryGet()) {
    const glm::vec3 line = finish->GetTransform().Position();
    std::stable_sort(survivors_.begin(), survivors_.end(), [line](glm::vec3 a, glm::vec3 b) {
      return glm::distance(a, line) > glm::distance(b, line);
    });
  }

  for (const auto& ref : barrels_) {
    const BarrelView* barrel = ref.TryGet();
    if (!barrel || barrel->Exploded() || !barrel->Owner().ActiveInHierarchy()) continue;
    const glm::vec3 middle = barrel->GetTransform().Position() + glm::vec3(0.0f, kBarrelMiddle, 0.0f);
    const glm::vec3 half(0.0f, kBarrelMiddle - kBarrelRadius * 0.5f, 0.0f);
    props_.push_back(SeeProp(PropKind::barrel, engine::Ref<engine::SceneObject>(&barrel->Owner()),
                             middle, kBarrelRadius, -half, half, before, realSeconds));
  }
  for (const auto& ref : balls_) {
    const Ball* ball = ref.TryGet();
    if (!ball || ball->isShoot || !ball->Owner().ActiveInHierarchy()) continue;
    props_.push_back(SeeProp(PropKind::wreckingBall, engine::Ref<engine::SceneObject>(&ball->Owner()),
                             ball->GetTransform().Position(), kBallRadius, glm::vec3(0.0f),
                             glm::vec3(0.0f, kChainTop, 0.0f), before, realSeconds));
  }

  for (const auto& seen : zombies_) tracks_.push_back({seen.object, seen.world, seen.screen});
  for (const auto& seen : props_) tracks_.push_back({seen.object, seen.world, seen.screen});
}

}  // namespace evac
