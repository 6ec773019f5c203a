#pragma once
// The aiming reticle on the HUD canvas. A drag moves its target by the drag times `sensetive`;
// the reticle eases towards the target by `zapazdovanie` of the remaining distance each late
// frame and never leaves the canvas. While the pointer is held it fires every CHECK_RATE seconds
// of game time along the main camera's ray through itself: a shootable object takes a bullet (an
// accepted hit flashes `hitImage` for 200 ms), anything else gets a bullet effect while the finger
// moves. Its position is published in `aimPosition` on every drag update, for the gun.

#include <array>
#include <glm/glm.hpp>
#include <memory>

#include "app/game_enums.h"
#include "core/observable_value.h"
#include "engine/async/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class SceneObject;
struct RaycastHit;
}  // namespace engine

namespace evac {

class AimView : public engine::Component {
 public:
  struct Ctx {
    std::shared_ptr<ObservableValue<glm::vec2>> drag;
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    std::shared_ptr<ReadOnlyObservableValue<GameState>> gameState;
    engine::Ref<engine::Canvas> canvas;
  };

  static constexpr int MAX_BULLETS = 5;
  static constexpr float CHECK_RATE = 0.05f;
  static constexpr int kHitFlashMs = 200;

  // ---- set in the scene
  engine::Ref<engine::SceneObject> bulletFx;  // template of the effect at non-shootable hits
  engine::Ref<engine::Image> hitImage;        // shown while a hit flash runs
  float sensetive = 1.0f;                     // target pixels per pixel of drag
  float zapazdovanie = 0.3f;                  // share of the way to the target per update, 0..1

  // Set-up by the aim entity, once.
  void SetMain(Ctx ctx);

  void Move(glm::vec2 offset);
  // Keeps a target on the canvas; a component is pinned to an edge only while `offset` pushes it
  // outward.
  glm::vec2 Clip(glm::vec2 position, glm::vec2 offset) const;
  void CheckShootable();
  void ShowHitImage();
  void PutBulletFx(const engine::RaycastHit& hit);

  // The reticle's place in canvas pixels.
  glm::vec2 Position() const;

  // ---- state
  Ctx _ctx;
  engine::Ref<engine::RectTransform> _rectTransform;
  std::array<engine::Ref<engine::Transform>, MAX_BULLETS> bulletParticles;
  int bulletnum = 0;
  float checkRate = CHECK_RATE;
  glm::vec2 targetAimPosition{0.0f};

 private:
  void SetPosition(glm::vec2 position);
  void ReactGameState(GameState state);
  void TraceShot(const char* result, const engine::RaycastHit* hit) const;

  static engine::Routine HitFlash(engine::Ref<engine::Image> image);
};

}  // namespace evac
