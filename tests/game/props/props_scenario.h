#pragma once
// Helpers of the props' scenario tests: the props a crowd scenario placed, and the game states it
// went through with the real time of each change.

#include <memory>
#include <utility>
#include <vector>

#include "app/game_enums.h"
#include "core/disposable.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "tests/support/crowd_scenario.h"

namespace evac::test {

// Every live root object of the active scene that carries a View, in order of creation.
template <class View>
std::vector<engine::Ref<View>> PropsOf(CrowdScenario&) {
  std::vector<engine::Ref<View>> views;
  for (const auto& root : engine::Engine::Current().ActiveScene().Roots()) {
    if (root->IsDestroyed()) continue;
    if (auto view = root->FindComponent<View>()) views.push_back(view);
  }
  return views;
}

inline double NowMs(CrowdScenario& s) { return s.engine->GetTime().realtime * 1000.0; }

class StateLog {
 public:
  explicit StateLog(CrowdScenario& s) {
    handle_ = s.gameState->Subscribe(
        [this, &s](GameState state) { changes.emplace_back(state, NowMs(s)); });
  }
  ~StateLog() { handle_->Dispose(); }
  size_t Count(GameState state) const {
    size_t n = 0;
    for (const auto& change : changes) n += change.first == state ? 1 : 0;
    return n;
  }

  std::vector<std::pair<GameState, double>> changes;  // the first is the state at subscription

 private:
  std::shared_ptr<IDisposable> handle_;
};

}  // namespace evac::test
