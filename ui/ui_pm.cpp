/*
 * Listens for text requests and for the teardown trigger. A request is scattered in world space,
 * projected to the screen and instantiated under the canvas; the teardown empties that canvas.
 */
#include "ui/ui_pm.h"

#include <vector>

#include "engine/content/instantiate.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "ui/canvas_text_view.h"

namespace evac {

UIpm::UIpm(ctx context) : _ctx(std::move(context)), view(_ctx.view) {
  if (_ctx.showCanvasText) {
    // The handlers hold a bare this, so neither subscription may outlive the presenter.
    AddUnsafe(_ctx.showCanvasText->SubscribeWithSkip(
        [this](const CnavasTextObject& obj) { CreateCanvasText(obj); }));
  }
  if (_ctx._destroy) AddUnsafe(_ctx._destroy->Subscribe([this] { ClearCanvas(); }));
}

void UIpm::CreateCanvasText(const CnavasTextObject& obj) {
  engine::Engine& engine = engine::Engine::Current();
  engine::Transform* canvas = _ctx.disposableCanvas.TryGet();
  if (!canvas || !view) return;

  engine::Random& random = engine.GetRandom();
  // Scatters texts requested for one point: a y of 5 lands between 3 and 7, an x of 5 between 4
  // and 6.
  const float x = random.Range(obj.position.x - 1.0f, obj.position.x + 1.0f);
  const float y = random.Range(obj.position.y - 2.0f, obj.position.y + 2.0f);
  const float z = random.Range(obj.position.z - 1.0f, obj.position.z + 1.0f);

  const engine::Camera* camera = engine::Camera::Main(engine);
  if (!camera) return;
  const glm::vec3 screen = camera->WorldToScreen({x, y, z});
  if (screen.z <= 0.0f) return;  // behind the camera: it would show mirrored

  // The depth has done its work in the test above, so the text is placed at z 0, unrotated.
  const engine::Ref<CanvasTextView> text = engine::Instantiate(
      view, glm::vec3(screen.x, screen.y, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), canvas);
  text->SetMain(obj.str);
}

void UIpm::ClearCanvas() {
  engine::Transform* canvas = _ctx.disposableCanvas.TryGet();
  if (!canvas) return;
  // Children are gathered first, so that destroying them cannot disturb the walk by index.
  std::vector<engine::Ref<engine::SceneObject>> texts;
  for (size_t i = 0; i < canvas->ChildCount(); ++i) texts.emplace_back(&canvas->Child(i).Owner());
  for (const auto& text : texts) engine::Destroy(text);
}

}  // namespace evac
