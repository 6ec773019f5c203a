#pragma once
// A headless engine with a content folder written by the test, and a few components that use
// every kind of field.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/content_system.h"
#include "engine/content/scene_manager.h"
#include "tests/support/headless_engine.h"

namespace evac::test {

enum class Kind { man, zombie };

struct IMovable {
  virtual ~IMovable() = default;
  virtual float Speed() const = 0;
};

// Walks with a hand inside its own template.
class Mover : public engine::Component, public IMovable {
 public:
  float speed = 1.0f;
  Kind kind = Kind::man;
  engine::Ref<engine::Transform> hand;
  float Speed() const override { return speed; }
};

// A runner-like component: alternative bodies by path, a nested figure, a template reference.
class Skins : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> skin;
  engine::Ref<engine::Transform> rider;
  engine::Ref<Mover> riderMover;
  engine::Ref<IMovable> anyMover;
  engine::Ref<engine::SceneObject> figure;  // a template
  glm::vec4 tint{1.0f};
  std::string label;

  // What OnCreate saw: the fields must be loaded by then.
  int creates = 0;
  size_t skinSeenAtCreate = 0;
  glm::vec3 positionSeenAtCreate{0.0f};
  void OnCreate() override {
    ++creates;
    skinSeenAtCreate = skin.size();
    positionSeenAtCreate = GetTransform().Position();
  }
};

// A party member: which party it belongs to must be said.
class Member : public engine::Component {
 public:
  int party = -1;
  float delay = 0.0f;
};

void RegisterTestComponents(engine::ComponentRegistry& registry);

class ContentTest : public ::testing::Test {
 protected:
  // Writes a file of the content folder, making its folders.
  void Write(const std::string& relativePath, const std::string& text);
  // Opens the folder (writing a project.json first if the test wrote none), registers the test
  // components and returns the content system.
  engine::ContentSystem& Open();
  engine::SceneManager& Scenes() { return engine_->GetSystem<engine::SceneManager>(); }

  const std::filesystem::path& Root() const { return dir_.Path(); }

  TempDir dir_;
  HeadlessEngine engine_;
};

// Whether `object` is `ancestor` or lies below it.
bool IsWithin(const engine::SceneObject& object, const engine::SceneObject& ancestor);

}  // namespace evac::test
