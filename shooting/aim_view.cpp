/*
 * Turns drag updates into reticle movement and late-frame ticks into shots. SetMain makes the
 * subscriptions that drive both paths, so it must run before the other methods. Move shifts a
 * target, eases the reticle towards it and publishes the result; CheckShootable casts its ray
 * through that same position and hands the hit to the shootable object or to PutBulletFx. Both
 * paths share the reticle's position and the drag value, which PutBulletFx reads again.
 */
#include "shooting/aim_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/game_sounds.h"
#include "app/shootable.h"
#include "core/lifetime.h"
#include "core/ticks.h"
#include "engine/content/instantiate.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "shooting/trace_position.h"

namespace evac {

namespace {

// A drag this short is no drag: the finger is holding still.
constexpr float kStillDragSquared = 9.99999944e-11f;

bool ShootingIsOver(GameState state) {
  return state == GameState::FINISH || state == GameState::GAMEOVER ||
         state == GameState::JUMPTOHELICOPTER;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void AimView::SetMain(Ctx ctx) {
  _ctx = std::move(ctx);
  _rectTransform = Owner().FindComponent<engine::RectTransform>();
  // Position and SetPosition use the RectTransform unchecked, so set-up stops here without one.
  if (!_rectTransform)
    throw std::runtime_error("the reticle " + Owner().Name() + " has no RectTransform");
  if (hitImage) hitImage->SetEnabled(false);

  engine::Ref<AimView> self(this);
  AddTo(_ctx.drag->Subscribe([self](glm::vec2 offset) {
    if (self) self->Move(offset);
  }),
        *this);
  AddTo(_ctx.gameState->Subscribe([self](GameState state) {
    if (self) self->ReactGameState(state);
  }),
        *this);
  AddTo(Ticks::EveryLateFrame().Subscribe([self](uint64_t) {
    if (self) self->CheckShootable();
  }),
        *this);

  checkRate = CHECK_RATE;
  bulletParticles = {};
  const engine::PixelRect canvas = _ctx.canvas->PixelRectangle();
  // Placed after the subscriptions, so the reticle starts at the centre whatever they did; the
  // target is then read back from it, leaving nothing to ease.
  SetPosition({canvas.width * 0.5f, canvas.height * 0.5f});
  targetAimPosition = Position();
}

void AimView::ReactGameState(GameState state) { Owner().SetActive(!ShootingIsOver(state)); }

// ---------------------------------------------------------------- moving

glm::vec2 AimView::Position() const { return _rectTransform->PivotPoint(); }

void AimView::SetPosition(glm::vec2 position) { _rectTransform->SetPivotPoint(position); }

// With the default share of 0.3 and a reticle at x 100, a target at 200 gives 130 now and 151 on a
// following update with zero offset.
void AimView::Move(glm::vec2 offset) {
  targetAimPosition += offset * sensetive;
  targetAimPosition = Clip(targetAimPosition, offset);
  const glm::vec2 p = Position();
  const float t = std::clamp(zapazdovanie, 0.0f, 1.0f);
  SetPosition(p + (targetAimPosition - p) * t);
  _ctx.aimPosition->SetValueAndForceNotify(Position());
}

// On a canvas 1080 wide, a target at x 1100 comes back to 1080 on a rightward offset but stays at
// 1100 on a zero or leftward one.
glm::vec2 AimView::Clip(glm::vec2 position, glm::vec2 offset) const {
  const engine::PixelRect canvas = _ctx.canvas->PixelRectangle();
  const float w = std::trunc(canvas.width);
  const float h = std::trunc(canvas.height);
  if (position.x / w >= 1.0f && offset.x > 0.0f) position.x = w;
  if (position.x / w <= 0.0f && offset.x < 0.0f) position.x = 0.0f;
  if (position.y / h >= 1.0f && offset.y > 0.0f) position.y = h;
  if (position.y / h <= 0.0f && offset.y < 0.0f) position.y = 0.0f;
  return position;
}

// ---------------------------------------------------------------- shooting

void AimView::CheckShootable() {
  if (ShootingIsOver(_ctx.gameState->Value())) return;
  engine::Engine& engine = GetEngine();
  if (!engine.GetSystem<engine::Input>().PointerHeld()) return;
  // The countdown stands still while the pointer is up. At 16 ms a frame, 0.05 falls to 0.002
  // after three held frames and to -0.014 on the fourth, which fires.
  checkRate -= engine.GetTime().deltaTime;
  if (checkRate > 0.0f) return;
  checkRate = CHECK_RATE;  // the overshoot is dropped: never two shots in one frame

  engine::Camera* camera = engine::Camera::Main(engine);
  if (!camera) return;
  PlaySound(sounds::kShot);
  const engine::Ray ray = camera->ScreenRay(Position());
  const auto hit = engine.GetSystem<engine::PhysicsWorld>().Raycast(ray.origin, ray.direction);
  if (!hit) return TraceShot("none", nullptr);

  const engine::Ref<IShootable> shootable =
      hit->object ? hit->object->FindComponent<IShootable>() : nullptr;
  if (!shootable) {
    TraceShot("surface", &*hit);
    PutBulletFx(*hit);
    return;
  }
  // A refusal, such as from a RunnerView that is not a zombie in play, gets neither a flash nor a
  // bullet effect.
  const bool took = shootable->TakeShoot(DamageType::bullet);
  TraceShot(took ? "hit" : "refused", &*hit);
  if (took) ShowHitImage();
}

// A null hit stands for a miss: the record then has no object or point.
void AimView::TraceShot(const char* result, const engine::RaycastHit* hit) const {
  engine::Trace& trace = GetEngine().GetTrace();
  if (!trace.Enabled()) return;
  const glm::vec2 at = glm::round(Position());
  nlohmann::ordered_json fields = {{"result", result}, {"aim", {at.x, at.y}}};
  if (hit) {
    fields["object"] = hit->object ? hit->object->Name() : "";
    fields["point"] = TracePosition(hit->point);
  }
  trace.Record("shot", fields);
}

void AimView::ShowHitImage() {
  if (hitImage) HitFlash(hitImage);
}

// Each flash runs on its own: an earlier one may put the image out during a later one.
engine::Routine AimView::HitFlash(engine::Ref<engine::Image> image) {
  image->SetEnabled(true);
  // The image may be destroyed during the wait, so the Ref is tested again afterwards.
  co_await engine::Delay(kHitFlashMs);
  if (image) image->SetEnabled(false);
}

void AimView::PutBulletFx(const engine::RaycastHit& hit) {
  const glm::vec2 drag = _ctx.drag->Value();
  // Comparing squared lengths needs no root: a drag of (3, 4) gives 25 and passes.
  if (glm::dot(drag, drag) < kStillDragSquared) return;
  if (!bulletFx) return;

  const glm::quat facing = engine::LookRotation(hit.normal);
  // Taken by reference, so an effect made below is stored in the pool itself.
  engine::Ref<engine::Transform>& slot = bulletParticles[static_cast<size_t>(bulletnum)];
  if (!slot) {
    // A new effect plays as its template makes it; the next hit in this slot reuses it.
    slot = engine::Instantiate(engine::Ref<engine::Transform>(&bulletFx->GetTransform()), hit.point,
                               facing);
    return;
  }
  slot->SetPositionAndRotation(hit.point, facing);
  if (auto particles = slot->Owner().FindComponentInChildren<engine::ParticleSystem>())
    particles->Restart();
  bulletnum = (bulletnum + 1) % MAX_BULLETS;
}

}  // namespace evac
