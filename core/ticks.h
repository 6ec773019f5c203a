#pragma once
// Per-frame and late-frame tick streams on the running engine. The per-frame tick comes in the
// update phase, after every component's OnFrame; the late-frame tick after all update-phase work
// of the frame. Each item is the engine's frame count.
//
//   AddUnsafe(Ticks::EveryLateFrame().Subscribe([this](uint64_t) { PublishDrag(); }));

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/disposable.h"

namespace evac {

class TickStream {
 public:
  enum class Phase { Frame, LateFrame };

  explicit TickStream(Phase phase) : phase_(phase) {}

  // A stream of the items for which `predicate` holds (checked on every tick).
  TickStream Where(std::function<bool(uint64_t)> predicate) const;

  // Ticks until the handle is disposed. A subscription made during a tick first runs next frame.
  std::shared_ptr<IDisposable> Subscribe(std::function<void(uint64_t)> action) const;

 private:
  Phase phase_;
  std::vector<std::function<bool(uint64_t)>> predicates_;
};

namespace Ticks {
TickStream EveryFrame();
TickStream EveryLateFrame();
}  // namespace Ticks

}  // namespace evac
