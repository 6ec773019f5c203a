#pragma once
// The window in the background. When the player switches away (the window loses its focus or is
// minimised, a phone sends the app to the background) the game pauses: from the next frame on
// its scaled and unscaled frame time are zero and no routine resumes, so nothing of a level's
// timeline moves; sound is held. It all goes on where it was when the window comes back.
//
// The game says when a pause makes sense (during play, say); outside those times the window may
// go to the background without pausing the game, though it is still silent there. With no word
// from the game, every trip to the background pauses.
//
// The window's events and the input script's `focus` commands set the foreground; frames go on
// running during a pause, with a zero frame time, so that the screens can show it and the
// return can be noticed.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Log;
class Trace;

class BackgroundPause {
 public:
  BackgroundPause(Log& log, Trace& trace) : log_(log), trace_(trace) {}

  // The window has the player's attention. Starts true.
  bool InForeground() const { return foreground_; }
  void SetInForeground(bool foreground);

  // Whether a trip to the background pauses the game now. Starts true.
  bool PauseAllowed() const { return allowed_; }
  void SetPauseAllowed(bool allowed);

  bool Paused() const { return !foreground_ && allowed_; }

  // Runs `listener` after every change of InForeground() or Paused(), until the handle is
  // cancelled. A listener that throws is logged; the others still run.
  class Subscription {
   public:
    void Cancel() { cancelled_ = true; }

   private:
    friend class BackgroundPause;
    explicit Subscription(std::function<void()> listener) : listener_(std::move(listener)) {}
    std::function<void()> listener_;
    bool cancelled_ = false;
  };
  std::shared_ptr<Subscription> Subscribe(std::function<void()> listener);

 private:
  void Change(bool foreground, bool allowed);

  Log& log_;
  Trace& trace_;
  bool foreground_ = true;
  bool allowed_ = true;
  std::vector<std::shared_ptr<Subscription>> listeners_;
};

}  // namespace engine
