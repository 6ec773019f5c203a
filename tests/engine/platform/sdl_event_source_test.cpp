// SDL events pushed onto SDL's queue come out of the input system as pointer state.

#include "engine/platform/sdl/sdl_event_source.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::HeadlessEngine;

// Puts an SdlEventSource into the input system of a headless engine. A test pushes events onto
// SDL's queue and then runs a frame; the pointer state is checked only after that frame has taken
// them in.
class SdlEventSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The queue belongs to the whole process, so events left from earlier would be read as input
    // of this test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    input().AddSource(std::make_unique<engine::SdlEventSource>(*engine));
  }
  // Balances the call in SetUp, as SDL counts them. It runs before the fixture's members are
  // destroyed, so the engine outlives it.
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  engine::Input& input() { return engine->GetSystem<engine::Input>(); }

  // Mouse positions are window points from the top-left; no window: one point a pixel.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    // SDL_Event is a union: motion shares its memory with the button fields above, so its own
    // members are written last.
    if (type == SDL_MOUSEMOTION) {
      event.motion.which = which;
      event.motion.x = x;
      event.motion.y = y;
    }
    // SDL returns 1 only for an event that was queued. A failed ASSERT leaves this helper but not
    // the test that called it.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  // Touch positions are fractions of the window from the top-left.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    // The default device 7 is distinct from SDL_MOUSE_TOUCHID, so these count as real touches.
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  HeadlessEngine engine;  // canvas 540 x 960
};

TEST_F(SdlEventSourceTest, MouseClickIsFingerZeroWithYUp) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
  engine.RunFrames(1);
  EXPECT_TRUE(input().PointerDown());
  // The pointer is at the pixel's centre and y is flipped: 100 + 0.5 and 960 - 60 - 0.5.
  EXPECT_EQ(input().PointerPosition(), glm::vec2(100.5f, 899.5f));

  Mouse(SDL_MOUSEMOTION, 200, 60);
  engine.RunFrames(1);
  EXPECT_TRUE(input().PointerHeld());
  EXPECT_EQ(input().PointerPosition(), glm::vec2(200.5f, 899.5f));

  Mouse(SDL_MOUSEBUTTONUP, 200, 60);
  engine.RunFrames(1);
  EXPECT_TRUE(input().PointerUp());
  // The release is visible for one frame; after the next one the touch is gone.
  engine.RunFrames(1);
  EXPECT_FALSE(input().PointerHeld());
  EXPECT_TRUE(input().Touches().empty());
}

TEST_F(SdlEventSourceTest, TouchesTakeSmallIndicesInCanvasPixels) {
  Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 2002, 0.1f, 0.9f);
  engine.RunFrames(1);
  ASSERT_EQ(input().Touches().size(), 2u);
  EXPECT_TRUE(input().PointerDown());
  // 0.5 * 540 = 270 and (1 - 0.25) * 960 = 720. Fractions get no half-pixel shift, unlike the
  // mouse.
  EXPECT_EQ(input().FindTouch(0)->position, glm::vec2(270.0f, 720.0f));
  ASSERT_NE(input().FindTouch(1), nullptr);
  // 0.1 and 0.9 have no exact float form, hence the tolerance.
  EXPECT_NEAR(input().FindTouch(1)->position.x, 54.0f, 1e-3f);
  EXPECT_NEAR(input().FindTouch(1)->position.y, 96.0f, 1e-3f);

  // The first finger lifts; a new one takes the free index 0 again.
  Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f);
  // One frame takes in the release and a second one drops the touch, which frees index 0.
  engine.RunFrames(2);
  Finger(SDL_FINGERDOWN, 3003, 0.2f, 0.5f);
  engine.RunFrames(1);
  ASSERT_NE(input().FindTouch(0), nullptr);
  EXPECT_EQ(input().FindTouch(0)->position, glm::vec2(108.0f, 480.0f));
  // The second finger keeps index 1 while index 0 changes hands.
  EXPECT_NE(input().FindTouch(1), nullptr);
}

TEST_F(SdlEventSourceTest, OnePressNeverCountsTwice) {
  // SDL's mouse events made up from a touch, and touches made up from the mouse, are dropped.
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  engine.RunFrames(1);
  EXPECT_EQ(input().Touches().size(), 1u);

  // While a finger holds finger 0, a real mouse press is not a second pointer.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  engine.RunFrames(1);
  EXPECT_EQ(input().Touches().size(), 1u);
  // The position is still the finger's; the mouse press would have moved it to (10.5, 949.5).
  EXPECT_EQ(input().FindTouch(0)->position, glm::vec2(270.0f, 480.0f));
}

TEST(SdlEventSourceQuitTest, CloseAndEscapeAskToQuit) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  struct Case {
    const char* name;
    SDL_Event event;
    bool quits;
  };
  std::vector<Case> cases(4);
  cases[0] = {"quit", {}, true};
  cases[0].event.type = SDL_QUIT;
  cases[1] = {"window close", {}, true};
  cases[1].event.type = SDL_WINDOWEVENT;
  cases[1].event.window.event = SDL_WINDOWEVENT_CLOSE;
  cases[2] = {"escape", {}, true};
  cases[2].event.type = SDL_KEYDOWN;
  cases[2].event.key.keysym.sym = SDLK_ESCAPE;
  cases[3] = {"another key", {}, false};
  cases[3].event.type = SDL_KEYDOWN;
  cases[3].event.key.keysym.sym = SDLK_SPACE;
  for (Case& c : cases) {
    // A new engine for each case, so a quit request from one cannot satisfy the next.
    HeadlessEngine engine;
    engine->GetSystem<engine::Input>().AddSource(std::make_unique<engine::SdlEventSource>(*engine));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_EQ(SDL_PushEvent(&c.event), 1);
    engine.RunFrames(1);
    EXPECT_EQ(engine->QuitRequested(), c.quits) << c.name;
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(SdlEventSourceTest, LosingFocusLiftsThePointer) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  engine.RunFrames(1);
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  engine.RunFrames(1);
  // No button event was sent, so the lift comes from the loss of focus alone.
  EXPECT_TRUE(input().PointerUp());
  // The button's release, when it comes, lifts nothing more.
  Mouse(SDL_MOUSEBUTTONUP, 100, 100);
  // Release and new press arrive in one frame, and the press must still count as a fresh one.
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
  engine.RunFrames(1);
  EXPECT_TRUE(input().PointerDown());
}

TEST_F(SdlEventSourceTest, TheWindowIsInTheForegroundWhileFocusedAndNotMinimised) {
  // One step builds on the state left by those before it, so the order of the table matters.
  // Application events carry no window event, hence the 0.
  struct Step {
    Uint32 type;
    Uint8 windowEvent;
    bool foreground;
  };
  const Step steps[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},  // still minimised
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, true},
      {SDL_APP_WILLENTERBACKGROUND, 0, false},
      {SDL_APP_DIDENTERFOREGROUND, 0, true},
  };
  for (const Step& step : steps) {
    SDL_Event event{};
    event.type = step.type;
    event.window.event = step.windowEvent;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    engine.RunFrames(1);
    EXPECT_EQ(engine->GetBackgroundPause().InForeground(), step.foreground)
        << step.type << "/" << int(step.windowEvent);
  }
}

}  // namespace
