/*
 * Checks how an owner takes in child disposables, scene objects and pending operations, and how it
 * gives them up again. Probes write into a shared journal, which turns the teardown order into a
 * list that can be compared: children newest first, then OnDispose, then attached objects.
 * Operations are either timed by the engine or completed by hand, and small routines await what
 * KeepOperation returns to show whether they are resumed. Refusals are read from the engine's log,
 * so those tests create an engine before they touch the owner.
 */
#include "core/base_disposable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/awaiter.h"
#include "engine/async/routine.h"
#include "engine/scene/scene_object.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::IAwaiter;
using Journal = std::vector<std::string>;

// A child that writes its name into the journal when disposed (it may throw instead).
class Probe final : public evac::IDisposable {
 public:
  // The journal is kept by reference and must outlive the probe.
  Probe(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
  void Dispose() override {
    // The count and the journal entry come before the hook, so a hook that throws still leaves a
    // trace that this child was reached.
    ++disposals;
    journal_.push_back(name_);
    if (onDispose) onDispose();
  }
  int disposals = 0;
  std::function<void()> onDispose;

 private:
  std::string name_;
  Journal& journal_;
};

// Makes the inherited members named below callable from a test and turns OnDispose into a
// replaceable function. An empty onDispose does nothing.
class Owner : public evac::BaseDisposable {
 public:
  using BaseDisposable::AddUnsafe;
  using BaseDisposable::AttachComponent;
  using BaseDisposable::IsDisposed;
  using BaseDisposable::KeepOperation;
  using BaseDisposable::PendingOperationCount;
  std::function<void()> onDispose;

 protected:
  void OnDispose() override {
    if (onDispose) onDispose();
  }
};

// Its name is part of an expected log line below, so renaming the type means changing that text
// too.
class ThrowingOwner final : public Owner {
 protected:
  void OnDispose() override { throw std::runtime_error("boom"); }
};

// An operation the test completes by hand.
template <class T>
class ManualOperation final : public IAwaiter<T> {
 public:
  bool IsCompleted() const override { return done_; }
  // Registering after completion runs the continuation at once, otherwise a late awaiter would
  // wait for a Complete that has already happened.
  void OnCompleted(std::function<void()> continuation) override {
    if (done_) {
      continuation();
    } else {
      waiting_.push_back(std::move(continuation));
    }
  }
  T GetResult() override { return value_; }
  void Complete(T value) {
    // Value and flag are set before any continuation runs, because a resumed routine reads
    // GetResult straight away.
    value_ = value;
    done_ = true;
    // Moving the list out means each continuation runs once, even if Complete is called again, and
    // the loop doesn't walk a member that other calls can change.
    auto waiting = std::move(waiting_);
    for (auto& continuation : waiting) continuation();
  }

 private:
  bool done_ = false;
  T value_{};
  std::vector<std::function<void()>> waiting_;
};

engine::Routine WaitMs(int ms) { co_await engine::Delay(ms); }

// The operation is taken by value, so the coroutine frame keeps it alive while suspended. The flag
// is only pointed to and must outlive the routine.
engine::Routine AwaitThenMark(std::shared_ptr<IAwaiter<>> operation, bool* resumed) {
  co_await operation;
  *resumed = true;
}

// The result is written only after the await returns, so an unchanged target means the routine was
// never resumed.
engine::Routine AwaitValue(std::shared_ptr<IAwaiter<int>> operation, int* result) {
  *result = co_await operation;
}

size_t InfoLines(engine::Engine& engine, const std::string& text) {
  return engine.GetLog().Count(engine::LogLevel::Info, text);
}

TEST(BaseDisposableTest, TearsDownNewestChildFirstThenItselfThenAttachedObjects) {
  evac::test::HeadlessEngine engine;
  Journal journal;
  auto owner = std::make_shared<Owner>();
  // AddUnsafe hands back the child it registered, which lets the test keep it and count its
  // disposals later.
  auto a = owner->AddUnsafe(std::make_shared<Probe>("A", journal));
  auto b = owner->AddUnsafe(std::make_shared<Probe>("B", journal));
  auto c = owner->AddUnsafe(std::make_shared<Probe>("C", journal));
  auto view = owner->AttachComponent(engine::Ref<engine::SceneObject>(&engine.Create("view")));
  ASSERT_TRUE(view);
  // The journal records whether the view still exists at this moment, which pins down that
  // OnDispose may still use attached objects.
  owner->onDispose = [&] {
    journal.push_back(view ? "OnDispose, view alive" : "OnDispose, view gone");
  };

  owner->Dispose();
  owner->Dispose();

  EXPECT_EQ(journal, (Journal{"C", "B", "A", "OnDispose, view alive"}));
  EXPECT_FALSE(view) << "attached objects go after OnDispose";
  EXPECT_EQ(a->disposals + b->disposals + c->disposals, 3) << "the second Dispose does nothing";
  EXPECT_TRUE(owner->IsDisposed());
}

#ifndef NDEBUG
// A debug build stops at an owner freed with its registrations still live; one that holds
// nothing, or was disposed, goes quietly.
TEST(BaseDisposableDeathTest, FreeingAnUndisposedOwnerThatHoldsRegistrationsAborts) {
  Journal journal;
  // The statement runs in a child process, so the "A" written there never reaches this journal.
  // That is why only "B" is expected at the end.
  EXPECT_DEATH(
      {
        auto owner = std::make_shared<Owner>();
        owner->AddUnsafe(std::make_shared<Probe>("A", journal));
      },
      "freed without Dispose");
  { auto empty = std::make_shared<Owner>(); }
  {
    auto disposed = std::make_shared<Owner>();
    disposed->AddUnsafe(std::make_shared<Probe>("B", journal));
    // Without this call the block would abort the test process itself, since the owner holds a
    // registration.
    disposed->Dispose();
  }
  EXPECT_EQ(journal, (Journal{"B"}));
}
#endif

TEST(BaseDisposableTest, ARegistrationDuringTeardownIsRefusedAndLeftAlone) {
  evac::test::HeadlessEngine engine;
  Journal journal;
  Owner owner;
  auto late = std::make_shared<Probe>("late", journal);
  auto child = owner.AddUnsafe(std::make_shared<Probe>("child", journal));
  // Runs in the middle of the owner's teardown, when the owner already counts as disposed. The
  // null result tells the caller that ownership was not taken.
  child->onDispose = [&] { EXPECT_EQ(owner.AddUnsafe(late), nullptr); };

  owner.Dispose();

  // The refused child is neither kept nor disposed, so its creator remains responsible for it.
  EXPECT_EQ(late->disposals, 0);
  EXPECT_EQ(InfoLines(*engine, "disposed"), 1u);
}

TEST(BaseDisposableTest, RefusalsLogOneLineAndReturnNothing) {
  // One refusal each: what is passed in, whether the owner is disposed first, and the log text
  // expected. A new row must make exactly one refused call, because the log is compared as a
  // whole.
  struct Case {
    const char* name;
    bool disposeFirst;
    std::function<bool(Owner&, evac::test::HeadlessEngine&)> refused;  // true: nothing returned
    const char* line;                                                  // nullptr: nothing logged
  };
  const Case cases[] = {
      {"absent child", false,
       [](Owner& o, auto&) { return o.AddUnsafe(std::shared_ptr<evac::IDisposable>()) == nullptr; },
       nullptr},
      {"child on disposed owner", true,
       [](Owner& o, auto&) { return o.AddUnsafe(evac::MakeDisposable(nullptr)) == nullptr; },
       "disposed"},
      {"absent awaiter", false,
       [](Owner& o, auto&) { return o.KeepOperation(std::shared_ptr<IAwaiter<int>>()) == nullptr; },
       "can't keep null operation"},
      {"absent routine", false,
       [](Owner& o, auto&) { return o.KeepOperation(engine::Routine()) == nullptr; },
       "can't keep null operation"},
      {"operation on disposed owner", true,
       [](Owner& o, auto&) { return o.KeepOperation(WaitMs(100)) == nullptr; }, "disposed"},
      {"absent object", false, [](Owner& o, auto&) { return !o.AttachComponent(nullptr); },
       "can't add null object"},
      {"destroyed object", false,
       [](Owner& o, evac::test::HeadlessEngine& e) {
         // Destroy empties the references at once, but the memory lasts until a frame has run, so
         // taking the address afterwards is still valid here.
         auto& object = e.Create("gone");
         engine::Destroy(object);
         return !o.AttachComponent(engine::Ref<engine::SceneObject>(&object));
       },
       "can't add null object"},
      {"object on disposed owner", true,
       [](Owner& o, evac::test::HeadlessEngine& e) {
         auto& object = e.Create("kept");
         // Refusing must not destroy the object either, so both conditions are folded into the one
         // result.
         const bool refused = !o.AttachComponent(engine::Ref<engine::SceneObject>(&object));
         return refused && !object.IsDestroyed();
       },
       "disposed"},
  };
  for (const Case& c : cases) {
    // A fresh engine for each row starts with an empty log, so the line found can only come from
    // that row.
    evac::test::HeadlessEngine engine;
    Owner owner;
    if (c.disposeFirst) owner.Dispose();
    EXPECT_TRUE(c.refused(owner, engine)) << c.name;
    const auto& lines = engine->GetLog().Lines();
    if (c.line) {
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_EQ(lines.front().level, engine::LogLevel::Info) << c.name;
      EXPECT_EQ(lines.front().text, c.line) << c.name;
    } else {
      EXPECT_TRUE(lines.empty()) << c.name;
    }
  }
}

TEST(BaseDisposableTest, AThrowingOnDisposeIsLoggedOnceAndTheTeardownFinishes) {
  evac::test::HeadlessEngine engine;
  ThrowingOwner owner;
  auto view = owner.AttachComponent(engine::Ref<engine::SceneObject>(&engine.Create("view")));

  owner.Dispose();
  owner.Dispose();

  const auto& lines = engine->GetLog().Lines();
  // The first Dispose logs the exception and the second adds nothing. A repeated teardown would
  // give two lines.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.front().level, engine::LogLevel::Info);
  EXPECT_EQ(lines.front().text, "This exception can be ignored. Disposable of ThrowingOwner: boom");
  EXPECT_TRUE(owner.IsDisposed());
  // The attached object is destroyed after OnDispose, so this shows that the exception did not cut
  // the teardown short.
  EXPECT_FALSE(view);
}

TEST(BaseDisposableTest, AThrowingChildStopsTheTeardownButTheOwnerStaysDisposed) {
  evac::test::HeadlessEngine engine;
  Journal journal;
  Owner owner;
  owner.onDispose = [&] { journal.push_back("OnDispose"); };
  auto older = owner.AddUnsafe(std::make_shared<Probe>("older", journal));
  auto failing = owner.AddUnsafe(std::make_shared<Probe>("failing", journal));
  failing->onDispose = [] { throw std::runtime_error("child failed"); };
  auto view = owner.AttachComponent(engine::Ref<engine::SceneObject>(&engine.Create("view")));

  // An exception from a child reaches the caller, unlike one from OnDispose, which is caught and
  // logged.
  EXPECT_THROW(owner.Dispose(), std::runtime_error);

  // The failing child was added last and so goes first. Neither the older child nor OnDispose gets
  // its turn.
  EXPECT_EQ(journal, (Journal{"failing"}));
  EXPECT_TRUE(view) << "attached objects are not reached";
  // The owner counts as disposed although its teardown did not finish, which is what keeps the
  // next Dispose from trying again.
  EXPECT_TRUE(owner.IsDisposed());
  owner.Dispose();
  EXPECT_EQ(older->disposals, 0) << "a second Dispose does not resume the teardown";
}

TEST(BaseDisposableTest, AnAttachedObjectDestroyedMeanwhileIsSkipped) {
  evac::test::HeadlessEngine engine;
  Owner owner;
  auto& first = engine.Create("first");
  auto& second = engine.Create("second");
  owner.AttachComponent(engine::Ref<engine::SceneObject>(&first));
  auto kept = owner.AttachComponent(engine::Ref<engine::SceneObject>(&second));
  engine::Destroy(first);
  engine.RunFrames(1);  // its memory is gone now, not just its Refs

  // The owner still has an entry for the first object. It must see that the reference is empty,
  // pass over it and go on to the second.
  owner.Dispose();

  EXPECT_FALSE(kept);
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 0u);
}

TEST(BaseDisposableTest, AKeptRoutineResumesItsAwaiterOnlyWhileTheOwnerLives) {
  for (bool disposeEarly : {false, true}) {
    evac::test::HeadlessEngine engine;
    Owner owner;
    bool resumed = false;
    // Both the kept operation and the routine awaiting it are pending from here on. The 200 ms run
    // below is well past the 100 ms delay, so a routine that isn't resumed by then was cut off by
    // Dispose.
    AwaitThenMark(owner.KeepOperation(WaitMs(100)), &resumed);
    EXPECT_EQ(owner.PendingOperationCount(), 1u);
    if (disposeEarly) owner.Dispose();

    engine.RunMs(200);

    EXPECT_EQ(resumed, !disposeEarly) << "disposed early: " << disposeEarly;
    EXPECT_EQ(owner.PendingOperationCount(), 0u) << "completed or disposed, it is untracked";
  }
}

TEST(BaseDisposableTest, AKeptTypedOperationDeliversItsResult) {
  evac::test::HeadlessEngine engine;
  Owner owner;
  auto operation = std::make_shared<ManualOperation<int>>();
  auto kept = owner.KeepOperation(operation);
  ASSERT_NE(kept, nullptr);
  // The wrapper stands between the operation and its awaiter, so callers must await the returned
  // object and not the one they passed in.
  EXPECT_NE(kept.get(), operation.get()) << "a pending operation comes back wrapped";
  int result = 0;
  AwaitValue(kept, &result);

  // Continuations run inside Complete, so the result is there without running a frame.
  operation->Complete(42);

  EXPECT_EQ(result, 42);
  EXPECT_EQ(owner.PendingOperationCount(), 0u);
}

TEST(BaseDisposableTest, ACompletedAwaiterIsReturnedAsItIsAndNotTracked) {
  evac::test::HeadlessEngine engine;
  Owner owner;
  auto operation = std::make_shared<ManualOperation<int>>();
  // Completed before it is handed over, so there is nothing left to cancel and no wrapper is
  // needed.
  operation->Complete(7);

  auto kept = owner.KeepOperation(operation);

  EXPECT_EQ(kept.get(), operation.get());
  EXPECT_EQ(owner.PendingOperationCount(), 0u);
  int result = 0;
  AwaitValue(kept, &result);
  EXPECT_EQ(result, 7) << "awaiting a completed operation goes straight on";
}

TEST(BaseDisposableTest, AwaitingARefusedOperationEndsTheRoutineWithAnError) {
  evac::test::HeadlessEngine engine;
  Owner owner;
  owner.Dispose();
  bool resumed = false;
  // KeepOperation returns null here, and awaiting null ends the routine at the co_await. The line
  // after it, which would set the flag, is not reached.
  engine::Routine routine = AwaitThenMark(owner.KeepOperation(WaitMs(10)), &resumed);
  EXPECT_TRUE(routine.Failed());
  EXPECT_FALSE(resumed);
  // Counts errors only. The refusal itself is logged as Info and so doesn't add to this number.
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error), 1u);
}

TEST(BaseDisposableTest, WithoutAnEngineRefusalsGoToStandardError) {
  Owner owner;
  owner.Dispose();
  // Capturing starts after Dispose, so the text found comes from the refused AddUnsafe. No engine
  // exists in this test, hence no log to write to.
  testing::internal::CaptureStderr();
  owner.AddUnsafe(evac::MakeDisposable(nullptr));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("disposed"), std::string::npos);
}

}  // namespace
