#pragma once
// The built-in player's finger: finger 0 of the input system, fed exactly as a person's finger
// or an input script would feed it, and traced the same way (`input` records with the command
// and the place). It goes down, slides and comes up; once lifted it rests a moment before it
// can go down again, as a hand does.

#include <glm/vec2.hpp>

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace evac {

class Finger {
 public:
  // How long a lifted finger stays up before it touches the screen again.
  static constexpr double kRestMs = 100.0;

  explicit Finger(engine::Engine& engine) : engine_(engine) {}

  bool Held() const { return held_; }
  glm::vec2 Position() const { return position_; }
  // Up, and up long enough to go down again.
  bool Rested() const;

  void Press(engine::Input& input, glm::vec2 at);
  void Slide(engine::Input& input, glm::vec2 to);
  void Lift(engine::Input& input);

 private:
  void Trace(const char* command) const;
  double NowMs() const;

  engine::Engine& engine_;
  bool held_ = false;
  glm::vec2 position_{0.0f};
  double liftedAtMs_ = -kRestMs;
};

}  // namespace evac
