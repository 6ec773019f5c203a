#pragma once
// What a person's finger can do, checked on the `input` records of a trace: it goes down only
// when it is up and comes up only when it is down, it stays on the screen, it slides only while
// down and never faster than the reticle's top speed allows, and once lifted it rests a moment
// before it touches the screen again.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autoplay/finger.h"
#include "autoplay/reticle_steering.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "flow/game_input.h"
#include "tests/support/game_run.h"

namespace evac::test {

// Reticle pixels a pixel of finger movement, as the shipped reticle has it.
inline float ShippedReticleGain() {
  const auto reticle =
      nlohmann::json::parse(std::ifstream(GameContentDir() / "Templates" / "Reticle.json"));
  for (const auto& component : reticle["components"]) {
    if (component["type"] == "AimView")
      return GameInput::kDragFactor * component["sensetive"].get<float>();
  }
  ADD_FAILURE() << "the reticle template has no AimView";
  return 1.0f;
}

// The rectangle of the UI object with that name, shown or not (an empty one when there is none).
inline engine::PixelRect UiRect(engine::Engine& engine, const std::string& name) {
  std::function<engine::RectTransform*(engine::SceneObject&)> find =
      [&](engine::SceneObject& object) {
        if (object.Name() == name) {
          if (auto rect = object.FindComponent<engine::RectTransform>()) return rect.TryGet();
        }
        for (const auto& child : object.Children()) {
          if (auto* found = find(*child)) return found;
        }
        return static_cast<engine::RectTransform*>(nullptr);
      };
  for (engine::Scene* scene : engine.LoadedScenes()) {
    for (const auto& root : scene->Roots()) {
      if (auto* rect = find(*root)) return rect->Rect();
    }
  }
  ADD_FAILURE() << "no UI object named " << name;
  return {};
}

// The place of the last press of the finger before `beforeFrame`.
inline glm::vec2 LastPressBefore(const std::vector<nlohmann::ordered_json>& inputs,
                                 int64_t beforeFrame) {
  glm::vec2 place{-1.0f};
  for (const auto& input : inputs) {
    if (input["frame"].get<int64_t>() >= beforeFrame) break;
    if (input["command"] == "down") place = {input["x"].get<float>(), input["y"].get<float>()};
  }
  return place;
}

struct PointerStats {
  int presses = 0;
  float fastestReticle = 0.0f;  // pixels a second
};

inline PointerStats ExpectAPersonsPointer(const std::vector<nlohmann::ordered_json>& inputs,
                                          glm::vec2 canvas) {
  constexpr double kFrameMs = 1000.0 / 60.0;  // the headless clock
  const float gain = ShippedReticleGain();
  PointerStats stats;
  bool down = false;
  glm::vec2 at{0.0f};
  int64_t frame = 0;
  int64_t liftedFrame = -1000;
  for (const auto& input : inputs) {
    const std::string command = input["command"];
    const glm::vec2 place(input["x"].get<float>(), input["y"].get<float>());
    const int64_t now = input["frame"].get<int64_t>();
    EXPECT_TRUE(place.x >= 0 && place.y >= 0 && place.x <= canvas.x && place.y <= canvas.y)
        << input;
    if (command == "down") {
      EXPECT_FALSE(down) << "pressed while pressed: " << input;
      EXPECT_GE((now - liftedFrame) * kFrameMs, Finger::kRestMs - 1.0) << "no rest: " << input;
      down = true;
      ++stats.presses;
    } else if (command == "move") {
      EXPECT_TRUE(down) << "slid while up: " << input;
      EXPECT_GT(now, frame) << "two slides in a frame: " << input;
      const float speed = std::hypot(place.x - at.x, place.y - at.y) * gain /
                          static_cast<float>((now - frame) * kFrameMs / 1000.0);
      stats.fastestReticle = std::max(stats.fastestReticle, speed);
    } else if (command == "up") {
      EXPECT_TRUE(down) << "lifted while up: " << input;
      EXPECT_EQ(place, at) << "lifted somewhere else than it was: " << input;
      down = false;
      liftedFrame = now;
    } else {
      ADD_FAILURE() << "unexpected command: " << input;
    }
    at = place;
    frame = now;
  }
  EXPECT_LE(stats.fastestReticle, ReticleSteering::kTopSpeed * 1.0001f);
  return stats;
}

}  // namespace evac::test
