#include "core/reactive_extensions.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/info_log.h"
#include "engine/loop/engine.h"

namespace evac::ReactiveExtensions {

std::shared_ptr<IDisposable> DelayedCall(std::function<void()> action,
                                         std::chrono::milliseconds delay) {
  if (delay.count() <= 0) {
    if (action) action();
    return nullptr;
  }
  const double seconds = static_cast<double>(delay.count()) / 1000.0;
  auto timer =
      engine::Engine::Current().GetScheduler().After(seconds, [action = std::move(action)] {
        if (!action) return;
        // The timer runs inside the frame loop: a failing action must not take the frame down.
        try {
          action();
        } catch (const std::exception& e) {
          LogError(std::string("a delayed call failed: ") + e.what());
        }
      });
  return MakeDisposable([timer] { timer->Cancel(); });
}

std::shared_ptr<IDisposable> DelayedCall(std::function<void()> action, float seconds) {
  // NaN counts as no delay; a delay beyond any game's life is capped rather than overflowing.
  constexpr double kLongestMs = 1e15;
  const double ms = seconds > 0 ? std::min(static_cast<double>(seconds) * 1000.0, kLongestMs) : 0.0;
  return DelayedCall(std::move(action), std::chrono::milliseconds(std::llround(ms)));
}

}  // namespace evac::ReactiveExtensions
