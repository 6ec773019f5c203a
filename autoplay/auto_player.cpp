#include "autoplay/auto_player.h"

#include <algorithm>
#include <memory>

#include "autoplay/keep_out.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace evac {

namespace {
// The finger keeps this share of the shorter side away from the screen's edges.
constexpr float kEdgeShare = 0.06f;
// Put down again this share of the shorter side back from the centre, against the way it goes,
// so that it has room to go on.
constexpr float kComebackShare = 0.2f;
// Where the reticle waits with nothing to shoot: low on the screen, behind the crowd, where the
// horde shows up.
constexpr glm::vec2 kIdleShare{0.5f, 0.35f};
// Movements below this, in pixels, are no movement a screen would notice.
constexpr float kSmallestSlide = 0.01f;
}  // namespace

double AutoPlayer::NowMs() const { return engine_.GetTime().realtime * 1000.0; }

void AutoPlayer::Poll(engine::Input& input) {
  if (engine_.Paused()) return;
  if (tapping_) {
    tapping_ = false;
    finger_.Lift(input);
    return;
  }
  sight_.Look(engine_);
  std::optional<glm::vec2> screen = sight_.Button();
  if (!screen) screen = sight_.StartTap();
  if (screen) return TapWhenReady(input, *screen);
  screenShown_.reset();
  if (sight_.Reticle().shown && sight_.CourseLaidOut()) return Play(input);
  finger_.Lift(input);
  steering_.Forget();
}

void AutoPlayer::TapWhenReady(engine::Input& input, glm::vec2 at) {
  steering_.Forget();
  if (!screenShown_ || glm::distance(*screenShown_, at) > 0.5f) {
    screenShown_ = at;
    screenShownAtMs_ = NowMs();
  }
  if (finger_.Held()) return finger_.Lift(input);
  if (!finger_.Rested() || NowMs() - screenShownAtMs_ < kReactionMs) return;
  finger_.Press(input, at);
  tapping_ = true;
  screenShownAtMs_ = NowMs();  // a screen still up a while after its tap is tapped again
}

void AutoPlayer::Play(engine::Input& input) {
  const double now = NowMs();
  const std::optional<SeenTarget> target = choice_.Choose(sight_, now);
  const std::vector<ScreenCapsule> spare = PropsToSpare(sight_, target ? target->object : nullptr);
  const glm::vec2 canvas = sight_.Canvas();
  const glm::vec2 aim = target ? target->screen : canvas * kIdleShare;
  const glm::vec2 aimVelocity = target ? target->screenVelocity : glm::vec2(0.0f);
  const glm::vec2 step = steering_.FingerStep(sight_.Reticle(), aim, aimVelocity, spare, canvas,
                                              engine_.GetTime().unscaledDeltaTime);
  // A held finger fires: over a prop to spare it comes up until the view moves on.
  if (!AnyHolds(spare, sight_.Reticle().position)) clearSinceMs_ = now;
  const bool holdFire = now - clearSinceMs_ > 0.0 && now - clearSinceMs_ < kPatienceMs;
  if (!finger_.Held()) {
    if (finger_.Rested() && !holdFire) finger_.Press(input, PlaceToPutDown(step));
    return;
  }
  if (holdFire) return finger_.Lift(input);
  if (glm::length(step) < kSmallestSlide) return;
  const glm::vec2 next = finger_.Position() + step;
  const float margin = kEdgeShare * std::min(canvas.x, canvas.y);
  const bool nearEdge = next.x < margin || next.y < margin || next.x > canvas.x - margin ||
                        next.y > canvas.y - margin;
  if (nearEdge) return finger_.Lift(input);
  finger_.Slide(input, next);
}

glm::vec2 AutoPlayer::PlaceToPutDown(glm::vec2 towards) {
  const glm::vec2 canvas = sight_.Canvas();
  const glm::vec2 centre = canvas * 0.5f;
  const float length = glm::length(towards);
  const glm::vec2 back = length > 0.0f
                             ? towards / length * (kComebackShare * std::min(canvas.x, canvas.y))
                             : glm::vec2(0.0f);
  // Never onto a button: a finger put down to drag is not meant to press anything.
  auto& events = engine_.GetSystem<engine::EventSystem>();
  for (const glm::vec2 place : {centre - back, centre, centre - glm::vec2(0.0f, 0.1f * canvas.y)}) {
    const auto graphic = events.RaycastAt(place);
    if (!graphic || !graphic->Owner().FindComponentInParent<engine::Button>()) return place;
  }
  return centre;
}

void AddAutoPlayer(engine::Engine& engine) {
  engine.GetSystem<engine::Input>().AddSource(std::make_unique<AutoPlayer>(engine));
}

}  // namespace evac
