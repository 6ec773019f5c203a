/*
 * Opens an SDL window with an OpenGL context, trying the allowed APIs in turn until one works.
 * Each attempt sets the context attributes, creates a window and then a context; failures are
 * gathered for the final exception. The swap interval and the description come last, because they
 * need a current context.
 */
#include "engine/platform/sdl/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <vector>

namespace engine {

namespace {

// Has to run before SDL_CreateWindow, which reads these attributes. The reset keeps values from an
// earlier attempt out of this one.
void RequestContext(GlApi api) {
  SDL_GL_ResetAttributes();
  if (api == GlApi::Es30) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws into its own framebuffer; the window's needs no depth of its own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
  // Counted by SDL: every window starts the video and stops it again when it goes.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw WindowError(std::string("cannot start SDL's video: ") + SDL_GetError() +
                      " (with no display, SDL_VIDEODRIVER=offscreen draws without one)");
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::string failures;
  std::vector<GlApi> apis{GlApi::Core33, GlApi::Es30};
  // An explicit choice replaces the list, so there is no fallback to the other API.
  if (options.api) apis = {*options.api};
  for (GlApi api : apis) {
    RequestContext(api);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
      failures += std::string(" ") + std::string(GlApiName(api)) + ": " + SDL_GetError() + ";";
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      api_ = api;
      break;
    }
    // The error is read before the window is destroyed, as later SDL calls may overwrite it. The
    // window goes too, because the next API needs one made with its own attributes.
    failures += std::string(" ") + std::string(GlApiName(api)) + ": " + SDL_GetError() + ";";
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) {
    // The destructor does not run when a constructor throws, so the video start is balanced here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(
        "cannot open a window with OpenGL (video driver " +
        std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
        "):" + failures);
  }
  // Adaptive vsync where the driver has it, else plain vsync; the frame pacer caps the rest.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  // Creating the context also made it current, which glGetString needs. A null result is shown as
  // "?".
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ = std::string(GlApiName(api_)) + ": " + (renderer ? renderer : "?") + " (" +
                 (version ? version : "?") + ")";
}

// Releases in reverse order of creation: the context before its window, and the video last.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
