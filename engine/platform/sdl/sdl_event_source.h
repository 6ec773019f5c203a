#pragma once
// Turns the window's SDL events into the engine's input: the left mouse button and every finger
// on a touch screen become pointer events in canvas pixels (origin bottom-left, y up), and the
// window's close button, Escape (or a phone's back key) ask the engine to quit. A resize gives
// the canvas the new drawable size. The window is in the foreground while it has the focus and
// is not minimised (and, on a phone, while the app is not in the background); the engine hears
// of every change, which pauses the game in the background.
//
// A press comes from the mouse or from a finger, never both: the mouse events SDL makes up from
// touches, and the touches it makes up from the mouse, are dropped. The mouse is finger 0; real
// fingers take the smallest free index, so the first finger down is finger 0 as well.

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>

#include "engine/input/input_source.h"

union SDL_Event;

namespace engine {

class Engine;

class SdlEventSource : public InputSource {
 public:
  explicit SdlEventSource(Engine& engine) : engine_(engine) {}

  // Drains SDL's event queue.
  void Poll(Input& input) override;
  // One event; Poll calls it for each.
  void Handle(const SDL_Event& event, Input& input);

 private:
  int TakeFingerIndex(int64_t sdlFinger);
  void LiftEverything(Input& input);
  glm::vec2 MousePixel(uint32_t windowId, int x, int y) const;
  glm::vec2 TouchPixel(float x, float y) const;
  void UpdateCanvasSize(uint32_t windowId);
  void UpdateForeground();

  Engine& engine_;
  bool mouseHeld_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool appInBackground_ = false;
  std::map<int64_t, int> fingers_;  // SDL finger id -> our finger index
};

}  // namespace engine
