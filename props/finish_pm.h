#pragma once
// The finish's presenter: the finish has no logic beyond its view.

#include <memory>

#include "app/game_enums.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"

namespace evac {

class FinishPm : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ObservableValue<GameState>> gameState;
  };

  explicit FinishPm(ctx context) : _ctx(std::move(context)) {}

 private:
  ctx _ctx;
};

}  // namespace evac
