#include "ui/canvas_text_view.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"

namespace evac {

void CanvasTextView::SetMain(const std::string& str) {
  tx = Owner().FindComponent<engine::Text>();
  tx->SetValue(str);
  Disappear(engine::Ref<CanvasTextView>(this));
}

bool CanvasTextView::Step(float dt) {
  if (disabled) return false;
  glm::vec4 colour = tx->Color();
  colour.w += (0.0f - colour.w) * std::min(1.0f, FadeRate * dt);
  // Each step takes only a share of what is left, so the fade never reaches zero by itself: call
  // it done where nobody can see it any more.
  if (colour.w < kInvisibleAlpha) colour.w = 0.0f;
  tx->SetColor(colour);
  startYpos += FlyRate * dt;
  engine::Transform& transform = GetTransform();
  const glm::vec3 position = transform.Position();
  transform.SetPosition({position.x, startYpos, position.z});
  return colour.w > 0.0f;
}

engine::Routine CanvasTextView::Disappear(engine::Ref<CanvasTextView> self) {
  co_await engine::Delay(kHoldMs);
  if (!self || self->disabled) co_return;
  self->startYpos = self->GetTransform().Position().y;
  if (self->tx->Color().w > 0.0f) {
    while (self->Step(self->GetEngine().GetTime().deltaTime)) {
      co_await engine::NextFrame();
      if (!self) co_return;  // the level was torn down meanwhile
    }
  }
  if (self && !self->disabled) engine::Destroy(self->Owner());
}

}  // namespace evac
