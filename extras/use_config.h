#pragma once
// Makes a level description placed in a scene reachable through one instance: the UseConfig
// that woke last.

#include <memory>

#include "app/level_container.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace evac {

class UseConfig : public engine::Component {
 public:
  std::shared_ptr<const LevelContainer> container;  // set in the scene, by description name

  static inline engine::Ref<UseConfig> instance;

  void OnCreate() override { instance = engine::Ref<UseConfig>(this); }
};

}  // namespace evac
