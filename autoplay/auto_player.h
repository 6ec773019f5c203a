#pragma once
// The built-in player (`--autoplay`): plays the game through the pointer only, as a person
// would, by feeding finger 0 of the input system like any other input source. It taps to start
// a level; while the reticle shows it holds the finger down, so that the reticle fires, and
// drags the reticle onto what most needs shooting (see TargetChoice) at a person's pace; it
// lifts the finger and puts it down again when the finger nears an edge of the screen; and it
// taps the button of the win or the loss screen once that is up. It sees the game only through
// the scene (see Sight) and needs nothing but the frames' real time, so a headless run stays
// deterministic.

#include <optional>

#include "autoplay/finger.h"
#include "autoplay/reticle_steering.h"
#include "autoplay/sight.h"
#include "autoplay/target_choice.h"
#include "engine/input/input_source.h"

namespace engine {
class Engine;
}

namespace evac {

class AutoPlayer : public engine::InputSource {
 public:
  // A person takes this long to react to a screen that came up.
  static constexpr double kReactionMs = 600.0;
  // How long the finger stays up, not to fire on a prop the view brought under the reticle,
  // before the player fires anyway.
  static constexpr double kPatienceMs = 3000.0;

  explicit AutoPlayer(engine::Engine& engine) : engine_(engine), finger_(engine) {}

  void Poll(engine::Input& input) override;

 private:
  void TapWhenReady(engine::Input& input, glm::vec2 at);
  void Play(engine::Input& input);
  glm::vec2 PlaceToPutDown(glm::vec2 towards);
  double NowMs() const;

  engine::Engine& engine_;
  Finger finger_;
  Sight sight_;
  ReticleSteering steering_;
  TargetChoice choice_;
  std::optional<glm::vec2> screenShown_;  // the tap place of the screen being reacted to
  double screenShownAtMs_ = 0.0;          // when it came up, or when it was last tapped
  bool tapping_ = false;                  // the finger went down for a tap: up it comes next
  double clearSinceMs_ = 0.0;             // the reticle was last off every prop to spare
};

// Lets the built-in player play on this engine from its next frame on.
void AddAutoPlayer(engine::Engine& engine);

}  // namespace evac
