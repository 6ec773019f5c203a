#pragma once
// The user interface: the floating-text presenter and the set-up of the heads-up display.

#include <glm/glm.hpp>
#include <memory>

#include "app/cnavas_text_object.h"
#include "app/game_enums.h"
#include "app/icontent.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "core/reactive_event.h"
#include "core/reactive_trigger.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "ui/ui_pm.h"

namespace evac {

class GameInfoView;

class UIEntity : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<IContent> contentLoader;
    std::shared_ptr<ObservableValue<GameState>> gameState;
    engine::Ref<GameInfoView> gameInfoView;
    std::shared_ptr<ObservableValue<int>> _levelIndex;
    std::shared_ptr<ObservableValue<int>> levelCounter;
    std::shared_ptr<ReactiveTrigger> _destroy;
    std::shared_ptr<ObservableValue<glm::vec2>> drag;
    std::shared_ptr<ObservableValue<glm::vec2>> aimPosition;
    std::shared_ptr<ReactiveTrigger> onClick;
    // The floating texts: where they go, and the requests for them.
    engine::Ref<engine::Transform> disposableCanvas{};
    std::shared_ptr<ReactiveEvent<CnavasTextObject>> showCanvasText{};
  };

  explicit UIEntity(ctx context);

 private:
  ctx _ctx;
  std::shared_ptr<UIpm> _pm;
};

}  // namespace evac
