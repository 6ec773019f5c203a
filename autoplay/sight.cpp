/*
 * Builds a snapshot of the game for the built-in player, once per call to Look. Cached references
 * to the cast come first, rebuilt when stale; the screens, the reticle and the course are then
 * read through them, so that order matters. Course reading projects collider centres through the
 * main camera and gets movement by comparing them with the tracks left by the previous look. The
 * results stay in the members until the next look replaces them.
 */
#include "autoplay/sight.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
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

// A point this close to the canvas edge is out of reach for a tap or a shot.
constexpr float kScreenMargin = 4.0f;

// Goes depth first, parent before children. A destroyed child is skipped with its whole subtree,
// but the starting object is not checked, so the caller has to do that. Inactive objects are
// visited too; whether they show is decided at each read.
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

// One lost component or collider is enough. An empty cast has nobody gone, so newcomers to it are
// found by the timed refresh.
template <class Cast>
bool AnyGone(const std::vector<Cast>& cast) {
  return std::any_of(cast.begin(), cast.end(),
                     [](const auto& member) { return !member.view || !member.body; });
}

// The collider's centre is in its own local space, so it has to pass through the transform to
// become a world point.
glm::vec3 Middle(const engine::Collider& body) {
  return body.GetTransform().TransformPoint(body.Center());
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

// Frame 0 stands for never collected. A cast taken at frame 100 is retaken at frame 130 at the
// latest, or sooner when a member goes. While there is no live reticle this is true at every look,
// so a new one is picked up at once.
bool Sight::CastIsStale(uint64_t frame) const {
  if (castFrame_ == 0 || frame >= castFrame_ + kCastRefreshFrames) return true;
  return !aim_ || !aimRect_ || AnyGone(runners_) || AnyGone(barrels_) || AnyGone(balls_);
}

// Rebuilds from nothing, so references from an unloaded level cannot linger beside the new ones.
void Sight::CollectCast(engine::Engine& engine) {
  runners_.clear();
  barrels_.clear();
  balls_.clear();
  finish_ = {};
  aim_ = {};
  aimRect_ = {};
  startPrompt_ = {};
  buttons_.clear();
  // The sign is flipped because Gravity() promises a positive downward pull: a world gravity of
  // -9.81 is kept as 9.81.
  gravity_ = -engine.GetSystem<engine::PhysicsWorld>().Settings().gravity.y;
  for (engine::Scene* scene : engine.LoadedScenes()) {
    for (const auto& root : scene->Roots()) {
      if (root->IsDestroyed()) continue;
      VisitObjects(*root, [this](engine::SceneObject& object) {
        // The branches exclude each other, so an object fills one role, the first that matches.
        // For the finish, the reticle and the prompt, a later find replaces an earlier one.
        if (auto runner = object.FindComponent<RunnerView>()) {
          runners_.push_back({runner, object.FindComponent<engine::CapsuleCollider>()});
        } else if (auto barrel = object.FindComponent<BarrelView>()) {
          barrels_.push_back({barrel, object.FindComponent<engine::CapsuleCollider>()});
        } else if (auto ball = object.FindComponent<Ball>()) {
          balls_.push_back({ball, object.FindComponent<engine::SphereCollider>()});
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
  // The tap goes to the middle of the canvas, not to the prompt's own place: (270, 480) on a 540 x
  // 960 canvas.
  if (prompt && prompt->ActiveInHierarchy()) startTap_ = canvas_ * 0.5f;
  button_.reset();
  for (const auto& button : buttons_) {
    // If several buttons show at once, the last one collected wins.
    if (auto centre = CentreIfShown(button)) button_ = centre;
  }
}

void Sight::ReadReticle() {
  // Cleared before the early return, so a missing reticle reads as not shown, while its position,
  // gain and lag keep their last values.
  reticle_.shown = false;
  const AimView* aim = aim_.TryGet();
  engine::RectTransform* rect = aimRect_.TryGet();
  if (!aim || !rect) return;
  reticle_.shown = aim->Owner().ActiveInHierarchy();
  reticle_.position = rect->PivotPoint();
  reticle_.gain = GameInput::kDragFactor * aim->sensetive;
  reticle_.lag = std::clamp(aim->zapazdovanie, 0.0f, 1.0f);
}

// Needs camera_ to be set; ReadCourse returns before any projection when there is no main camera.
glm::vec2 Sight::ToScreen(glm::vec3 world) const {
  const glm::vec3 screen = camera_->WorldToScreen(world);
  return {screen.x, screen.y};
}

SeenProp Sight::SeeProp(PropKind kind, const engine::Collider& body, float radius, glm::vec3 bottom,
                        glm::vec3 top, const std::vector<Track>& before, float realSeconds) const {
  SeenProp prop;
  // Fills just the part a prop shares with other targets; the fields of its own follow.
  static_cast<SeenTarget&>(prop) = See(body, radius, before, realSeconds);
  prop.kind = kind;
  prop.screenBottom = ToScreen(bottom);
  prop.screenTop = ToScreen(top);
  return prop;
}

SeenTarget Sight::See(const engine::Collider& body, float radius, const std::vector<Track>& before,
                      float realSeconds) const {
  SeenTarget seen;
  seen.object = engine::Ref<engine::SceneObject>(&body.Owner());
  seen.world = Middle(body);
  seen.radius = radius;
  const glm::vec3 screen = camera_->WorldToScreen(seen.world);
  seen.screen = {screen.x, screen.y};
  // Projects a second point, one radius to the camera's right of the middle, and measures the gap
  // in pixels. The same body therefore gets a smaller screen radius as it moves away.
  seen.screenRadius =
      glm::distance(ToScreen(seen.world + camera_->GetTransform().Right() * radius), seen.screen);
  seen.depth = screen.z;
  seen.inFront = screen.z > camera_->nearClip;
  seen.onScreen = seen.inFront && seen.screen.x >= kScreenMargin &&
                  seen.screen.y >= kScreenMargin && seen.screen.x <= canvas_.x - kScreenMargin &&
                  seen.screen.y <= canvas_.y - kScreenMargin;
  // Matches by object, not by position in the list, since the lists are rebuilt at every look. A
  // target without a track keeps zero velocities. Moving 0.1 units in 0.02 real seconds gives 5
  // units a second, while the screen velocity stays a plain difference per look.
  for (const Track& track : before) {
    if (!(track.object == seen.object)) continue;
    if (realSeconds > 0.0f) seen.velocity = (seen.world - track.world) / realSeconds;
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
  // Leaves tracks_ empty for this look's entries. If there is no camera they stay empty, so the
  // next look starts again from zero velocities.
  before.swap(tracks_);
  if (!camera_) return;
  const float realSeconds = engine.GetTime().unscaledDeltaTime;

  for (const RunnerInCast& runner : runners_) {
    const RunnerView* view = runner.view.TryGet();
    const engine::CapsuleCollider* body = runner.body.TryGet();
    // Shot down (its body off) or out of the level's play: out of the way too.
    if (!view || !body || !body->Enabled() || !view->Owner().ActiveInHierarchy()) continue;
    if (view->zombie() && view->activate) {
      zombies_.push_back(See(*body, body->Radius(), before, realSeconds));
      continue;
    }
    // Every other runner still in play blocks shots. Shields are given no earlier tracks and leave
    // none, so their velocities stay zero.
    shields_.push_back(See(*body, body->Radius(), {}, 0.0f));
    // A waiting man is a shield but not a survivor, so he does not draw the aim towards the
    // zombies near him.
    if (view->type == RunnerType::man && view->activate && !view->isWaiting()) {
      survivors_.push_back(view->GetTransform().Position());
    }
  }
  if (const FinishView* finish = finish_.TryGet()) {
    const glm::vec3 line = finish->GetTransform().Position();
    // TargetChoice weighs survivors by their place in this list, so the order matters. Without a
    // finish they stay in cast order.
    std::stable_sort(survivors_.begin(), survivors_.end(), [line](glm::vec3 a, glm::vec3 b) {
      return glm::distance(a, line) > glm::distance(b, line);
    });
  }

  for (const BarrelInCast& barrel : barrels_) {
    const BarrelView* view = barrel.view.TryGet();
    const engine::CapsuleCollider* body = barrel.body.TryGet();
    if (!view || !body || view->Exploded() || !view->Owner().ActiveInHierarchy()) continue;
    const glm::vec3 middle = Middle(*body);
    // Reaches from the middle to the centre of an end cap: height 2 and radius 0.5 give 0.5 each
    // way. A capsule no taller than it is wide gives zero, and both ends fall on the middle.
    const glm::vec3 spine =
        body->GetTransform().Up() * std::max(body->Height() * 0.5f - body->Radius(), 0.0f);
    props_.push_back(SeeProp(PropKind::barrel, *body, body->Radius(), middle - spine,
                             middle + spine, before, realSeconds));
  }
  for (const BallInCast& ball : balls_) {
    const Ball* view = ball.view.TryGet();
    const engine::SphereCollider* body = ball.body.TryGet();
    if (!view || !body || view->isShoot || !view->Owner().ActiveInHierarchy()) continue;
    // A shot on its chain releases it too.
    glm::vec3 top = Middle(*body);
    // Takes the middle of the chain box's top face. Without a chain the top stays at the ball's
    // middle, and the stretch shrinks to a point.
    if (const engine::BoxCollider* chain = view->chainCollider.TryGet()) {
      top = chain->GetTransform().TransformPoint(chain->Center() +
                                                 glm::vec3(0.0f, chain->Size().y * 0.5f, 0.0f));
    }
    props_.push_back(SeeProp(PropKind::wreckingBall, *body, body->Radius(), Middle(*body), top,
                             before, realSeconds));
  }

  // Stored last, once all comparisons with the previous look are done. A target left out of one
  // look has no track at the next and starts from zero velocity.
  for (const auto& seen : zombies_) tracks_.push_back({seen.object, seen.world, seen.screen});
  for (const auto& seen : props_) tracks_.push_back({seen.object, seen.world, seen.screen});
}

}  // namespace evac
