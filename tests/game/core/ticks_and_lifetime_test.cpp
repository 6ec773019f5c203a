/*
 * Checks when per-frame subscribers run and how long handles live. Ticks come in two phases, one
 * after the components' OnFrame and one after their OnLateFrame, and each subscription lasts until
 * its handle is disposed, even if its handler throws. A handle can also be tied to a scene object
 * or put into a bag, and is then disposed along with it. Ticks only advance when the test runs
 * frames, while disposal happens inside the Destroy or Dispose call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/disposable_bag.h"
#include "core/lifetime.h"
#include "core/ticks.h"
#include "engine/scene/scene_object.h"
#include "tests/support/headless_engine.h"

namespace {

using Journal = std::vector<std::string>;

// Marks in the journal when the engine calls the component hooks, as the reference point for the
// tick order.
class Marker final : public engine::Component {
 public:
  explicit Marker(Journal& journal) : journal_(journal) {}
  void OnFrame() override { journal_.push_back("OnFrame"); }
  void OnLateFrame() override { journal_.push_back("OnLateFrame"); }

 private:
  Journal& journal_;
};

// Counts how often its handles are disposed. The handles point back to this object, so it must
// outlive them and must not be moved.
struct Counted {
  int disposals = 0;
  std::shared_ptr<evac::IDisposable> Handle() {
    return evac::MakeDisposable([this] { ++disposals; });
  }
};

TEST(TicksTest, FrameTicksFollowTheFrameHooksAndLateTicksTheLateHooks) {
  evac::test::HeadlessEngine engine;
  Journal journal;
  engine.Create("marker").AddComponent<Marker>(journal);
  // The late tick is subscribed first, so the expected order can only come from the phases and not
  // from the order of subscribing.
  auto late = evac::Ticks::EveryLateFrame().Subscribe([&](uint64_t) { journal.push_back("late"); });
  auto frame = evac::Ticks::EveryFrame().Subscribe([&](uint64_t) { journal.push_back("frame"); });

  engine.RunFrames(1);

  EXPECT_EQ(journal, (Journal{"OnFrame", "frame", "OnLateFrame", "late"}));
}

TEST(TicksTest, WhereFiltersAndDisposingStops) {
  evac::test::HeadlessEngine engine;
  std::vector<uint64_t> even;
  auto handle = evac::Ticks::EveryFrame()
                    .Where([](uint64_t frame) { return frame % 2 == 0; })
                    .Where([](uint64_t frame) { return frame > 2; })
                    .Subscribe([&](uint64_t frame) { even.push_back(frame); });
  // Frames count from 1, so this covers 1 to 6. Both filters must pass: 2 is even but not above 2,
  // which leaves 4 and 6.
  engine.RunFrames(6);
  handle->Dispose();
  handle->Dispose();
  // Would add 8 and 10 if the subscription were still alive.
  engine.RunFrames(4);
  EXPECT_EQ(even, (std::vector<uint64_t>{4, 6}));
}

// One bad frame must not stop the drag, the tap or the camera for good.
TEST(TicksTest, AHandlerThatThrowsStaysSubscribedAndItsFailuresAreLoggedSparingly) {
  evac::test::HeadlessEngine engine;
  std::vector<uint64_t> calls;
  auto flaky = evac::Ticks::EveryFrame().Subscribe([&](uint64_t frame) {
    calls.push_back(frame);
    if (frame == 2) throw std::runtime_error("once");
  });
  int lateCalls = 0;
  auto broken = evac::Ticks::EveryLateFrame().Subscribe([&](uint64_t) {
    ++lateCalls;
    throw std::runtime_error("always");
  });
  // With a period of P, the handler that fails each frame is reported at its failures 1, P + 1 and
  // 2P + 1. The ten extra frames make sure the third report is reached.
  const auto frames = static_cast<int>(2 * engine::TickList::kReportEveryFrames + 10);
  engine.RunFrames(frames);

  EXPECT_EQ(calls.size(), static_cast<size_t>(frames)) << "still called after it threw";
  EXPECT_EQ(lateCalls, frames);
  const auto& log = engine->GetLog();
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "a tick subscriber failed: once"), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "a tick subscriber failed: always"), 1u)
      << "the first at once";
  // The number covers only the silent failures between two reports, 2 to P for the first of them,
  // which is P - 1.
  const std::string since = "a tick subscriber failed: always (and " +
                            std::to_string(engine::TickList::kReportEveryFrames - 1) +
                            " times since the last report)";
  EXPECT_EQ(log.Count(engine::LogLevel::Error, since), 2u) << "then one line a period";
  // One line for the handler that failed once, plus one immediate and two periodic lines for the
  // other.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
}

TEST(LifetimeTest, AHandleTiedToAnObjectIsDisposedWhenTheObjectIsDestroyed) {
  evac::test::HeadlessEngine engine;
  Journal journal;
  auto& parent = engine.Create("parent");
  auto& child = engine.Create("child", &parent.GetTransform());
  auto& marker = child.AddComponent<Marker>(journal);
  Counted byComponent, byObject;
  evac::AddTo(byComponent.Handle(), marker);
  evac::AddTo(byObject.Handle(), parent);
  // A null handle is passed through as null, so callers can tie an optional handle without testing
  // it first.
  EXPECT_EQ(evac::AddTo(std::shared_ptr<evac::IDisposable>(), parent), nullptr);
  engine.RunFrames(1);
  EXPECT_EQ(byComponent.disposals + byObject.disposals, 0);

  // Takes effect on the handles within this call. No frame is run before the counts are checked.
  engine::Destroy(parent);

  EXPECT_EQ(byComponent.disposals, 1) << "the component's object went with its parent";
  EXPECT_EQ(byObject.disposals, 1);

  Counted late;
  // The child is destroyed, but no frame has run since, so its memory can still be used here.
  evac::AddTo(late.Handle(), child);
  EXPECT_EQ(late.disposals, 1) << "tied to an object already destroyed: disposed at once";
}

TEST(DisposableBagTest, DisposesItsMembersAndAnythingAddedLaterAtOnce) {
  evac::DisposableBag bag;
  Counted first, second, late;
  evac::AddTo(first.Handle(), bag);
  bag.Add(second.Handle());
  // Null members are tolerated, and the Dispose below must get past this one.
  bag.Add(nullptr);
  EXPECT_EQ(first.disposals + second.disposals, 0);

  bag.Dispose();
  bag.Dispose();
  EXPECT_EQ(first.disposals, 1);
  EXPECT_EQ(second.disposals, 1);

  // A disposed bag doesn't keep the handle but disposes it on the spot, so nothing added late can
  // leak.
  bag.Add(late.Handle());
  EXPECT_EQ(late.disposals, 1);
}

}  // namespace
