/*
 * Turns a phase and a list of predicates into a callback on the running engine's tick lists. A
 * stream is a plain value: nothing reaches the engine until Subscribe, whose handle cancels the
 * tick.
 */
#include "core/ticks.h"

#include "engine/loop/engine.h"

namespace evac {

TickStream TickStream::Where(std::function<bool(uint64_t)> predicate) const {
  // Filtering a copy leaves the stream it was called on unchanged.
  TickStream filtered = *this;
  if (predicate) filtered.predicates_.push_back(std::move(predicate));
  return filtered;
}

std::shared_ptr<IDisposable> TickStream::Subscribe(std::function<void(uint64_t)> action) const {
  engine::Engine& engine = engine::Engine::Current();
  engine::TickList& list = phase_ == Phase::Frame ? engine.FrameTicks() : engine.LateFrameTicks();
  auto tick = list.Add([predicates = predicates_, action = std::move(action)](uint64_t frame) {
    for (auto& passes : predicates) {
      // Predicates run in the order they were added; the first that fails ends this tick.
      if (!passes(frame)) return;
    }
    if (action) action(frame);
  });
  return MakeDisposable([tick] { tick->Cancel(); });
}

namespace Ticks {
TickStream EveryFrame() { return TickStream(TickStream::Phase::Frame); }
TickStream EveryLateFrame() { return TickStream(TickStream::Phase::LateFrame); }
}  // namespace Ticks

}  // namespace evac
