/*
 * Translates SDL events into pointer input, quit requests, canvas sizes and the foreground state.
 * Poll empties the queue through Handle, which keeps track of the held mouse button and of the
 * fingers that are down. Presses get a finger index on the way down, and moves and releases reuse
 * it. Three flags for focus, minimising and app state are combined in UpdateForeground after each
 * change.
 */
#include "engine/platform/sdl/sdl_event_source.h"

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/loop/engine.h"

namespace engine {

void SdlEventSource::Poll(Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, input);
}

void SdlEventSource::Handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      engine_.RequestQuit();
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
        engine_.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          engine_.RequestQuit();
          break;
        // SDL sends this for resizes by the user and by the program alike.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateCanvasSize(event.window.windowID);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A press whose release goes to another window would otherwise stay down for ever.
          LiftEverything(input);
          focused_ = false;
          UpdateForeground();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          UpdateForeground();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          UpdateForeground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          UpdateForeground();
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      // Done while the fingers are still known, so the input sees each press end before the game
      // goes to the background.
      LiftEverything(input);
      appInBackground_ = true;
      UpdateForeground();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      appInBackground_ = false;
      UpdateForeground();
      break;

    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL derives from touches are skipped, since the finger events already
      // cover them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (mouseHeld_ || fingers_.size() > 0) break;  // a finger holds finger 0 already
      mouseHeld_ = true;
      input.Down(0, MousePixel(event.button.windowID, event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      // Moves are passed on even with no button down, but not while a finger is on the screen, as
      // that finger may be using index 0.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !fingers_.empty()) break;
      input.Move(0, MousePixel(event.motion.windowID, event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      // The press may have been refused because a finger was down, or already lifted when the
      // focus was lost; its release must not reach the input.
      if (!mouseHeld_) break;
      mouseHeld_ = false;
      input.Up(0, MousePixel(event.button.windowID, event.button.x, event.button.y));
      break;

    case SDL_FINGERDOWN: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || fingers_.contains(event.tfinger.fingerId))
        break;
      const int index = TakeFingerIndex(event.tfinger.fingerId);
      input.Down(index, TouchPixel(event.tfinger.x, event.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION: {
      auto found = fingers_.find(event.tfinger.fingerId);
      // A finger that LiftEverything has already released is no longer in the map, so its later
      // moves are dropped.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || found == fingers_.end()) break;
      input.Move(found->second, TouchPixel(event.tfinger.x, event.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      auto found = fingers_.find(event.tfinger.fingerId);
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || found == fingers_.end()) break;
      input.Up(found->second, TouchPixel(event.tfinger.x, event.tfinger.y));
      // Erased only after Up has used the index, which is then free for the next finger.
      fingers_.erase(found);
      break;
    }
    default:
      break;
  }
}

// Tries indices upwards until one is unused. With fingers on 0 and 2 the next gets 1; with the
// mouse held and no fingers down, the first gets 1.
int SdlEventSource::TakeFingerIndex(int64_t sdlFinger) {
  // The mouse holds index 0 while its button is down.
  for (int index = mouseHeld_ ? 1 : 0;; ++index) {
    bool taken = false;
    for (const auto& [id, used] : fingers_) taken = taken || used == index;
    if (!taken) {
      fingers_[sdlFinger] = index;
      return index;
    }
  }
}

// Ends every press and forgets it, so that a release arriving later finds nothing to lift a second
// time.
void SdlEventSource::LiftEverything(Input& input) {
  if (mouseHeld_) input.Up(0);
  mouseHeld_ = false;
  for (const auto& [id, index] : fingers_) input.Up(index);
  fingers_.clear();
}

// In a window of 540 x 960 points with 1080 x 1920 pixels, the top left point (0, 0) becomes (1,
// 1919).
glm::vec2 SdlEventSource::MousePixel(uint32_t windowId, int x, int y) const {
  // Mouse positions come in window points, which on a high-DPI screen are several pixels each.
  int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
  }
  // With no window or no usable size, points and pixels are both taken as the canvas size, which
  // makes the scale 1.
  if (pointsW <= 0 || pointsH <= 0 || pixelsW <= 0 || pixelsH <= 0) {
    pointsW = pixelsW = engine_.Options().width;
    pointsH = pixelsH = engine_.Options().height;
  }
  const float scaleX = static_cast<float>(pixelsW) / static_cast<float>(pointsW);
  const float scaleY = static_cast<float>(pixelsH) / static_cast<float>(pointsH);
  // The centre of the point, with y turned up.
  return {(static_cast<float>(x) + 0.5f) * scaleX,
          (static_cast<float>(pointsH - y) - 0.5f) * scaleY};
}

// SDL counts y from the top, so it is flipped: (0.5, 0.25) on a 1080 x 1920 canvas becomes (540,
// 1440).
glm::vec2 SdlEventSource::TouchPixel(float x, float y) const {
  // Touch positions are fractions of the window.
  const auto width = static_cast<float>(engine_.Options().width);
  const auto height = static_cast<float>(engine_.Options().height);
  return {x * width, (1.0f - y) * height};
}

void SdlEventSource::UpdateForeground() {
  // All three must hold: a window that is restored but has no focus still counts as background.
  engine_.GetBackgroundPause().SetInForeground(focused_ && !minimised_ && !appInBackground_);
}

void SdlEventSource::UpdateCanvasSize(uint32_t windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  // An empty drawable size is ignored and the canvas keeps its last one.
  if (width > 0 && height > 0) engine_.SetCanvasSize(width, height);
}

}  // namespace engine
