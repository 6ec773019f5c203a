/*
 * Combines the foreground and pause-allowed flags into one paused state and reports its changes.
 * Both setters go through Change, passing the other flag as it stands. Change compares the state
 * before and after, traces what differs and then runs the listeners, which find the new values
 * already in place.
 */
#include "engine/time/background_pause.h"

#include <exception>
#include <string>

#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace engine {

void BackgroundPause::SetInForeground(bool foreground) { Change(foreground, allowed_); }

void BackgroundPause::SetPauseAllowed(bool allowed) { Change(foreground_, allowed); }

void BackgroundPause::Change(bool foreground, bool allowed) {
  const bool wasForeground = foreground_;
  // Paused() is computed from the two flags, so it has to be read before they are overwritten.
  const bool wasPaused = Paused();
  foreground_ = foreground;
  allowed_ = allowed;
  if (foreground_ != wasForeground) trace_.Record("focus", {{"value", foreground_ ? "on" : "off"}});
  if (Paused() != wasPaused) trace_.Record("pause", {{"value", Paused()}});
  // Forbidding pauses while the window is in front, for example, changes neither value, so no
  // listener runs.
  if (foreground_ == wasForeground && Paused() == wasPaused) return;

  std::erase_if(listeners_, [](const auto& s) { return s->cancelled_; });
  const auto listeners = listeners_;  // a listener may subscribe another one
  for (const auto& subscription : listeners) {
    // An earlier listener in this round may have cancelled this one, which the copied list still
    // holds.
    if (subscription->cancelled_) continue;
    try {
      subscription->listener_();
    } catch (const std::exception& e) {
      log_.Error(std::string("a background pause listener failed: ") + e.what());
    }
  }
}

std::shared_ptr<BackgroundPause::Subscription> BackgroundPause::Subscribe(
    std::function<void()> listener) {
  // The constructor is private and open to this class as a friend; std::make_shared could not call
  // it.
  auto subscription = std::shared_ptr<Subscription>(new Subscription(std::move(listener)));
  listeners_.push_back(subscription);
  return subscription;
}

}  // namespace engine
