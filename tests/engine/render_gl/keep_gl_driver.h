#pragma once
// Keeps SDL's video and its OpenGL library loaded for the whole test run. Otherwise the last
// window to close unloads the GL driver, and whatever the driver never freed is reported by the
// leak checker as leaks of an unknown module, which no suppression can name.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace evac::test {

class KeepGlDriverLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    // Without a driver this fails, and the tests that need one skip.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
  // Deliberately nothing in TearDown: the process exits with the driver in place.
};

inline const bool kGlDriverKept =
    (::testing::AddGlobalTestEnvironment(new KeepGlDriverLoaded), true);

}  // namespace evac::test
