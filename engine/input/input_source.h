#pragma once
// Something that feeds pointer events to the input system: an input script, the window's event
// queue, the built-in player. Polled at the start of every input phase.

namespace engine {

class Input;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Queues the events that are due now (input.Queue or its shortcuts).
  virtual void Poll(Input& input) = 0;
};

}  // namespace engine
