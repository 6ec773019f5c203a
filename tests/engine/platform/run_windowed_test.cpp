// The windowed loop under SDL's offscreen driver: it runs frames, stops when asked or when the
// time is up, and writes the last frame.

#include "engine/platform/sdl/run_windowed.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio.h"
#include "engine/boot/systems.h"
#include "engine/platform/sdl/offscreen_capture.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "tests/support/audio_driver.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::TempDir;

// Opens a small hidden window and closes it again on return, so the tests can skip where none can
// be made. Only WindowError counts as "cannot"; another exception still fails the test.
bool CanOpenWindow() {
  try {
    engine::WindowOptions options;
    options.width = options.height = 64;
    options.hidden = true;
    engine::SdlWindow probe(options);
    return true;
  } catch (const engine::WindowError&) {
    return false;
  }
}

engine::EngineOptions Windowed() {
  engine::EngineOptions options;
  options.headless = false;  // the wall clock
  return options;
}

TEST(RunWindowedTest, RunsForTheGivenTimeAndWritesTheLastFrame) {
  if (!CanOpenWindow()) GTEST_SKIP() << "no OpenGL context on this machine";
  TempDir dir;
  engine::Engine engine(Windowed());
  engine::CreateSystems(engine);
  engine.CreateScene("Main", 0);
  auto& cameraObject = engine::CreateObject(engine, "Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.backgroundColour = {0.9f, 0.2f, 0.2f, 1.0f};
  bool quitHandlerRan = false;
  // Records when the handlers run: the flag must still be false after RunWindowed and turn true in
  // Shutdown.
  engine.AddQuitHandler([&] { quitHandlerRan = true; });

  engine::WindowedOptions options;
  options.width = 270;
  options.height = 480;
  options.seconds = 0.2;
  options.hidden = true;
  options.screenshot = dir.Path() / "last.png";
  // The run ends because 0.2 seconds pass; nothing here asks to quit. Zero means that the
  // screenshot was written too.
  EXPECT_EQ(engine::RunWindowed(engine, options), 0);

  EXPECT_GE(engine.GetTime().realtime, 0.2);  // the wall clock
  EXPECT_GT(engine.GetTime().frameCount, 1u);
  // The engine's options started without a size, so 270 can only have come from the window.
  EXPECT_EQ(engine.Options().width, 270) << "the canvas takes the drawable size";
  EXPECT_TRUE(std::filesystem::exists(options.screenshot));
  EXPECT_FALSE(quitHandlerRan) << "the caller shuts the engine down";
  engine.Shutdown();
  EXPECT_TRUE(quitHandlerRan);
}

TEST(RunWindowedTest, StopsWhenTheGameAsksToQuit) {
  if (!CanOpenWindow()) GTEST_SKIP() << "no OpenGL context on this machine";
  engine::Engine engine(Windowed());
  engine::CreateSystems(engine);
  engine.CreateScene("Main", 0);
  // No time limit is set in this test, so the request is what ends the loop. Frame 3 still
  // completes and no fourth one starts, which makes the count below exactly 3.
  auto tick = engine.FrameTicks().Add([&](uint64_t frame) {
    if (frame == 3) engine.RequestQuit();
  });
  engine::WindowedOptions options;
  options.hidden = true;
  EXPECT_EQ(engine::RunWindowed(engine, options), 0);
  EXPECT_EQ(engine.GetTime().frameCount, 3u);
}

TEST(RunWindowedTest, ReportsAScreenshotThatCannotBeWritten) {
  if (!CanOpenWindow()) GTEST_SKIP() << "no OpenGL context on this machine";
  TempDir dir;
  engine::Engine engine(Windowed());
  engine::CreateSystems(engine);
  engine.CreateScene("Main", 0);
  std::vector<std::string> errors;
  engine.GetLog().AddSink([&](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  });
  engine::WindowedOptions options;
  options.hidden = true;
  options.seconds = 0.05;
  // The folders "no/such" are not created under the temporary directory, so the write has to fail.
  // The loop itself ends normally on time; the failure shows in the return value 1 and in an error
  // line that names the file.
  options.screenshot = dir.Path() / "no" / "such" / "folder.png";
  EXPECT_EQ(engine::RunWindowed(engine, options), 1);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("folder.png"), std::string::npos);
}

TEST(CaptureFrameTest, WritesTheHeadlessStateAtTheCanvasSize) {
  if (!CanOpenWindow()) GTEST_SKIP() << "no OpenGL context on this machine";
  TempDir dir;
  // Headless stays at its default here, unlike in Windowed(). Width and height differ, so swapped
  // sides would show in the file.
  engine::EngineOptions headless;
  headless.width = 200;
  headless.height = 300;
  engine::Engine engine(headless);
  engine::CreateSystems(engine);
  engine.CreateScene("Main", 0);
  auto& camera = engine::CreateObject(engine, "Camera").AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.backgroundColour = {0.1f, 0.2f, 0.9f, 1.0f};
  engine.RunFrame();

  const auto file = dir.Path() / "headless.png";
  EXPECT_EQ(engine::CaptureFrame(engine, file), 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream png(file, std::ios::binary);
  // A PNG starts with an 8-byte signature whose bytes 1 to 3 spell "PNG". The header chunk follows
  // with 4 bytes of length and 4 of type, so the width sits at byte 16 and the height at byte 20.
  std::string header(24, '\0');
  png.read(header.data(), 24);
  EXPECT_EQ(header.substr(1, 3), "PNG");
  // PNG stores numbers with the highest byte first: 300 is 0, 0, 1, 44, which gives 1 * 256 + 44.
  // The casts matter because char may be signed, and the byte 200 would then be read as -56.
  auto be32 = [&](size_t at) {
    return (static_cast<uint8_t>(header[at]) << 24) | (static_cast<uint8_t>(header[at + 1]) << 16) |
           (static_cast<uint8_t>(header[at + 2]) << 8) | static_cast<uint8_t>(header[at + 3]);
  };
  EXPECT_EQ(be32(16), 200u);
  EXPECT_EQ(be32(20), 300u);

  // A missing folder is reported by the return value, not by an exception.
  EXPECT_EQ(engine::CaptureFrame(engine, dir.Path() / "missing" / "x.png"), 1);
}

// Under the offscreen video driver there is sound only where SDL_AUDIODRIVER names a driver; one
// that fails is one warning, and the frames go on.
TEST(RunWindowedTest, OpensTheSoundCardWhenItCanAndPlaysOnWithoutOne) {
  if (!CanOpenWindow()) GTEST_SKIP() << "no OpenGL context on this machine";
  struct Case {
    const char* driver;  // null: none named
    bool device;
    size_t warnings;
  };
  // A named driver that fails warns once, no named driver means silence without a warning, and
  // "dummy" opens.
  const Case cases[] = {{"nonexistent", false, 1}, {nullptr, false, 0}, {"dummy", true, 0}};
  for (const Case& c : cases) {
    // Set before the run opens the sound, and held until the case ends.
    evac::test::AudioDriver driver(c.driver);
    engine::EngineOptions windowed;
    windowed.headless = false;
    engine::Engine engine(windowed);
    engine::CreateSystems(engine);
    engine.CreateScene("Main", 0);
    auto& audio = engine.GetSystem<engine::Audio>();
    audio.Define(evac::test::Beep());
    bool hadDevice = false;
    auto tick = engine.FrameTicks().Add([&](uint64_t frame) {
      // Sampled inside a frame because the device is gone once RunWindowed returns. Each frame
      // overwrites it, so the value left is that of frame 5.
      hadDevice = audio.Device() != nullptr;
      // Played in every frame, also without a device, so a warning for each sound would break the
      // count below.
      audio.Play("beep");
      if (frame == 5) engine.RequestQuit();
    });
    engine::WindowedOptions options;
    options.hidden = true;
    EXPECT_EQ(engine::RunWindowed(engine, options), 0) << (c.driver ? c.driver : "none");
    EXPECT_EQ(engine.GetTime().frameCount, 5u);
    EXPECT_EQ(hadDevice, c.device) << (c.driver ? c.driver : "none");
    EXPECT_EQ(engine.GetLog().Count(engine::LogLevel::Warning), c.warnings)
        << (c.driver ? c.driver : "none");
    EXPECT_EQ(audio.Device(), nullptr) << "closed with the window";
  }
}

}  // namespace
