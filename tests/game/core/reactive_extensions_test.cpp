/*
 * Covers delayed calls and a dictionary that reports its changes, together with the plain copy
 * that follows it. A delayed call either runs on the spot and returns no handle, or waits for the
 * engine's frames and can be cancelled through its handle. The copy is kept up to date by two
 * subscriptions, one for additions and one for removals, so other kinds of change leave it behind
 * the source.
 */
#include "core/reactive_extensions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "core/observable_dictionary.h"
#include "tests/support/headless_engine.h"

namespace {

using namespace std::chrono_literals;
namespace rx = evac::ReactiveExtensions;

TEST(DelayedCallTest, NoDelayRunsAtOnceAndReturnsNoHandle) {
  evac::test::HeadlessEngine engine;
  // 0.0004 s is 0.4 ms, less than one whole millisecond, and counts as no delay just like zero and
  // negative values.
  for (float seconds : {0.0f, -1.0f, 0.0004f}) {
    int calls = 0;
    auto handle = rx::DelayedCall([&] { ++calls; }, seconds);
    EXPECT_EQ(calls, 1) << seconds << " s";
    EXPECT_EQ(handle, nullptr) << seconds << " s";
  }
  // A null action without a delay is simply skipped.
  EXPECT_EQ(rx::DelayedCall(nullptr, 0ms), nullptr);
}

TEST(DelayedCallTest, RunsOnceAfterTheDelayUnlessItsHandleWasDisposed) {
  evac::test::HeadlessEngine engine;
  int kept = 0;
  int cancelled = 0;
  // One delay is given in float seconds and the other as a duration. Both come to 100 ms, so only
  // the disposed handle explains the different outcome.
  auto keptHandle = rx::DelayedCall([&] { ++kept; }, 0.1f);
  auto cancelledHandle = rx::DelayedCall([&] { ++cancelled; }, 100ms);
  ASSERT_NE(keptHandle, nullptr);
  engine.RunMs(50);
  cancelledHandle->Dispose();
  EXPECT_EQ(kept, 0);

  // Runs far past the delay, so a call that repeated itself would show up as a count above 1.
  engine.RunMs(500);

  EXPECT_EQ(kept, 1);
  EXPECT_EQ(cancelled, 0);
}

TEST(DelayedCallTest, AFailingActionIsLoggedAndTheLoopGoesOn) {
  evac::test::HeadlessEngine engine;
  auto handle = rx::DelayedCall([] { throw std::runtime_error("late failure"); }, 20ms);
  // The action fails while the loop is running, where no caller could catch it. It has to end up
  // in the log instead.
  EXPECT_NO_THROW(engine.RunMs(100));
  EXPECT_EQ(engine->GetLog().Count(engine::LogLevel::Error, "a delayed call failed: late failure"),
            1u);
}

TEST(CachedDictionaryTest, MirrorsAdditionsAndRemovalsOnly) {
  evac::ObservableDictionary<int, std::string> source;
  source.Add(1, "one");
  source.Add(2, "two");

  // The copy starts with what the source already holds. The two handles are returned separately,
  // and mirroring stops once both are disposed.
  auto [copy, addHandle, removeHandle] = rx::CreateCachedDictionary(source);
  using Map = std::unordered_map<int, std::string>;
  EXPECT_EQ(*copy, (Map{{1, "one"}, {2, "two"}}));

  source.Add(3, "three");
  EXPECT_TRUE(source.Remove(1));
  EXPECT_FALSE(source.Remove(1));
  EXPECT_EQ(*copy, (Map{{2, "two"}, {3, "three"}}));

  source.Replace(2, "deux");
  EXPECT_EQ(copy->at(2), "two") << "replacements are not mirrored";
  source.Clear();
  // The source is empty now, but the copy still holds the keys 2 and 3.
  EXPECT_EQ(copy->size(), 2u) << "clears are not mirrored";

  addHandle->Dispose();
  removeHandle->Dispose();
  source.Add(4, "four");
  EXPECT_FALSE(copy->contains(4));
}

TEST(CachedDictionaryTest, AnAddedKeyTheCopyAlreadyHoldsIsAnError) {
  evac::ObservableDictionary<int, int> source;
  auto cached = rx::CreateCachedDictionary(source);
  // Puts the key into the copy behind the source's back, so the source accepts the next Add while
  // the mirroring subscriber can't.
  cached.dictionary->emplace(5, 0);
  // The subscriber's exception comes out of Add after the source has stored the pair, so a failed
  // Add doesn't mean the key is absent.
  EXPECT_THROW(source.Add(5, 1), std::invalid_argument);
  EXPECT_THROW(source.Add(5, 2), std::invalid_argument) << "the source itself holds it now";
}

TEST(ObservableDictionaryTest, TellsEachChangeWithItsValues) {
  evac::ObservableDictionary<std::string, int> dictionary;
  std::vector<std::string> journal;
  auto a = dictionary.ObserveAdd([&](const std::string& k, int v) {
    journal.push_back("add " + k + "=" + std::to_string(v));
  });
  auto r = dictionary.ObserveRemove([&](const std::string& k, int v) {
    journal.push_back("remove " + k + "=" + std::to_string(v));
  });
  auto p = dictionary.ObserveReplace([&](const std::string& k, int from, int to) {
    journal.push_back("replace " + k + " " + std::to_string(from) + "->" + std::to_string(to));
  });
  auto c = dictionary.ObserveReset([&] { journal.push_back("reset"); });

  dictionary.Add("a", 1);
  dictionary.Replace("a", 2);
  // Replacing a key that doesn't exist is reported as an addition, as "add b=3" below shows.
  dictionary.Replace("b", 3);
  dictionary.Remove("a");
  // "b" is still present here, yet clearing reports a single reset and no removal for it.
  // Observers that track keys have to handle both.
  dictionary.Clear();

  EXPECT_EQ(journal, (std::vector<std::string>{"add a=1", "replace a 1->2", "add b=3", "remove a=2",
                                               "reset"}));
  EXPECT_EQ(dictionary.Count(), 0u);
}

}  // namespace
