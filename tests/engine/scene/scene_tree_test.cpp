// The scene tree's lifecycle: hooks in frame order, the activation walk through the hierarchy,
// the start queue, creation batches and the destroy queue.
#include "engine/scene/scene_tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "tests/support/headless_engine.h"

using engine::Ref;
using engine::SceneObject;

namespace {

// Records every hook it receives, with its object's name.
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::vector<std::string>* log, bool* freed = nullptr)
      : log_(log), freed_(freed) {}
  ~Recorder() override {
    if (freed_) *freed_ = true;
  }
  void OnCreate() override { Add("create"); }
  void OnEnabled() override { Add("enabled"); }
  void OnStart() override { Add("start"); }
  void OnFrame() override { Add("frame"); }
  void OnLateFrame() override { Add("late"); }
  void OnDisabled() override { Add("disabled"); }
  void OnDestroyed() override { Add("destroyed"); }

 private:
  void Add(const std::string& what) { log_->push_back(Owner().Name() + ":" + what); }
  std::vector<std::string>* log_;
  bool* freed_;
};

TEST(SceneTreeTest, RefReadsFalseAtOnceAndMemoryGoesAtEndOfFrame) {
  std::vector<std::string> log;  // outlives the engine, whose shut-down still calls the hooks
  evac::test::HeadlessEngine engine;
  bool freed = false;
  SceneObject& object = engine.Create("A");
  auto& recorder = object.AddComponent<Recorder>(&log, &freed);
  Ref<SceneObject> objectRef(&object);
  Ref<Recorder> componentRef(&recorder);
  ASSERT_TRUE(objectRef);

  engine::Destroy(object);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_TRUE(objectRef == nullptr);
  EXPECT_THROW(componentRef->Enabled(), engine::DestroyedObjectError);
  EXPECT_FALSE(freed) << "memory must stay until the end of the frame";
  EXPECT_THAT(log, testing::ElementsAre("A:create", "A:enabled", "A:disabled", "A:destroyed"));

  engine.RunFrames(1);
  EXPECT_TRUE(freed);
}

TEST(SceneTreeTest, HooksRunInFrameOrderAndFollowActivity) {
  std::vector<std::string> log;  // outlives the engine, whose shut-down still calls the hooks
  evac::test::HeadlessEngine engine;
  SceneObject& parent = engine.Create("P");
  SceneObject& child = engine.Create("C", &parent.GetTransform());
  child.AddComponent<Recorder>(&log);
  engine.RunFrames(1);
  EXPECT_THAT(log, testing::ElementsAre("C:create", "C:enabled", "C:start", "C:frame", "C:late"));

  log.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  engine.RunFrames(1);
  EXPECT_THAT(log, testing::ElementsAre("C:disabled"));

  log.clear();
  parent.SetActive(true);
  engine::Destroy(parent);
  EXPECT_THAT(log, testing::ElementsAre("C:enabled", "C:disabled", "C:destroyed"));
  EXPECT_EQ(engine->ActiveScene().Roots().size(), 0u);
}

// Tells what its object's grandchild reads as its activity, from inside the hooks.
class ActivityProbe : public engine::Component {
 public:
  ActivityProbe(std::vector<std::string>* log, const SceneObject* watched)
      : log_(log), watched_(watched) {}
  void OnDisabled() override {
    log_->push_back(watched_->ActiveInHierarchy() ? "active" : "inactive");
  }

 private:
  std::vector<std::string>* log_;
  const SceneObject* watched_;
};

TEST(SceneTreeTest, ActivityInTheHierarchyFollowsAncestorsMovesAndTeardown) {
  std::vector<std::string> log;
  evac::test::HeadlessEngine engine;
  SceneObject& a = engine.Create("A");
  SceneObject& b = engine.Create("B", &a.GetTransform());
  SceneObject& c = engine.Create("C", &b.GetTransform());
  SceneObject& other = engine.Create("Other");
  auto active = [&] {
    return std::vector<bool>{a.ActiveInHierarchy(), b.ActiveInHierarchy(), c.ActiveInHierarchy()};
  };

  a.SetActive(false);
  EXPECT_EQ(active(), (std::vector<bool>{false, false, false}));
  b.SetActive(false);
  a.SetActive(true);
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
  b.SetActive(true);
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));

  other.SetActive(false);
  b.GetTransform().SetParent(&other.GetTransform());
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
  b.GetTransform().SetParent(nullptr);
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));
  b.GetTransform().SetParent(&a.GetTransform());

  // While the tree is torn down, what lies below reads inactive.
  b.AddComponent<ActivityProbe>(&log, &c);
  engine::Destroy(a);
  EXPECT_THAT(log, testing::ElementsAre("active"));  // told before anything is marked
  EXPECT_EQ(active(), (std::vector<bool>{false, false, false}));
}

// Has one frame hook of the two.
class LateOnly : public engine::Component {
 public:
  void OnLateFrame() override { ++lateFrames; }
  int lateFrames = 0;
};

TEST(SceneTreeTest, AComponentGetsEveryFrameTheHooksItHasAndKeepsThemAfterAPause) {
  evac::test::HeadlessEngine engine;
  SceneObject& object = engine.Create("L");
  auto& late = object.AddComponent<LateOnly>();
  engine.RunFrames(3);
  EXPECT_EQ(late.lateFrames, 3);
  object.SetActive(false);
  engine.RunFrames(2);
  object.SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(late.lateFrames, 5);
}

TEST(SceneTreeTest, CreationBatchDefersOnCreateUntilTheTreeExists) {
  std::vector<std::string> log;  // outlives the engine, whose shut-down still calls the hooks
  evac::test::HeadlessEngine engine;
  {
    engine::SceneTree::CreationBatch batch(engine->GetSceneTree());
    SceneObject& root = engine.Create("R");
    root.AddComponent<Recorder>(&log);
    engine.Create("K", &root.GetTransform()).AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_THAT(log, testing::ElementsAre("R:create", "R:enabled", "K:create", "K:enabled"));
}

// A component whose teardown hook runs a given action: hooks that change the scene they are
// being taken out of.
class OnTeardown : public engine::Component {
 public:
  OnTeardown(std::function<void(OnTeardown&)> onDisabled,
             std::function<void(OnTeardown&)> onDestroyed)
      : onDisabled_(std::move(onDisabled)), onDestroyed_(std::move(onDestroyed)) {}
  void OnDisabled() override {
    if (onDisabled_) onDisabled_(*this);
  }
  void OnDestroyed() override {
    if (onDestroyed_) onDestroyed_(*this);
  }

 private:
  std::function<void(OnTeardown&)> onDisabled_, onDestroyed_;
};

TEST(SceneTreeTest, TeardownHooksThatChangeTheSceneLeaveItSound) {
  std::vector<std::string> log;
  evac::test::HeadlessEngine engine;

  // Making a child under, or adding a component to, an object being destroyed is refused.
  SceneObject& doomed = engine.Create("Doomed");
  doomed.AddComponent<OnTeardown>(nullptr, [&engine, &log](OnTeardown& self) {
    engine.Create("Orphan", &self.Owner().GetTransform()).AddComponent<Recorder>(&log);
  });
  doomed.AddComponent<OnTeardown>(
      nullptr, [&log](OnTeardown& self) { self.Owner().AddComponent<Recorder>(&log); });
  engine.RunFrames(1);
  engine::Destroy(doomed);
  engine.RunFrames(2);
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 2u)
      << "each refusal is one error line";
  EXPECT_TRUE(log.empty());

  // A hook that destroys a sibling: every component hears each of its hooks once.
  SceneObject& pair = engine.Create("Pair");
  auto& second = pair.AddComponent<Recorder>(&log);
  pair.AddComponent<OnTeardown>([&second](OnTeardown&) { engine::Destroy(second); }, nullptr);
  auto& third = pair.AddComponent<Recorder>(&log);
  (void)third;
  engine.RunFrames(1);
  log.clear();
  pair.SetActive(false);
  EXPECT_THAT(log, testing::ElementsAre("Pair:disabled", "Pair:destroyed", "Pair:disabled"))
      << "the second goes, and the third is still told";
  pair.SetActive(true);
  log.clear();
  engine::Destroy(pair);
  EXPECT_THAT(log, testing::ElementsAre("Pair:disabled", "Pair:destroyed"));

  // Unloading a scene takes the roots that its destroy hooks make in it.
  engine::Scene& level = engine->CreateScene("Level", 1);
  SceneObject& maker = level.CreateRoot("Maker");
  maker.AddComponent<OnTeardown>(nullptr, [&level, &log](OnTeardown&) {
    level.CreateRoot("Late").AddComponent<Recorder>(&log);
  });
  engine.RunFrames(1);
  log.clear();
  engine->UnloadScene(level);
  EXPECT_THAT(log, testing::Contains("Late:destroyed"));
  engine.RunFrames(2);
}

}  // namespace
