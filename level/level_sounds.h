#pragma once
// The sounds of the crowd: a civilian caught, a waiting civilian rescued, and a party setting
// off (party 0 when play begins, the later ones at their triggers).

#include <memory>

#include "core/base_disposable.h"
#include "core/reactive_event.h"
#include "core/reactive_trigger.h"

namespace evac {

class LevelSounds : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<IReadOnlyReactiveTrigger> oneCatched;
    std::shared_ptr<IReadOnlyReactiveTrigger> oneRescued;
    std::shared_ptr<IReadOnlyReactiveEvent<int>> party;
  };

  explicit LevelSounds(ctx context);

 private:
  ctx _ctx;
};

}  // namespace evac
