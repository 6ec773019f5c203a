/*
 * Compares two notification channels: a trigger, which carries no value, and an event, which
 * carries arguments and remembers the last ones. A trigger replays nothing to a new subscriber,
 * while an event's Subscribe runs at once with the remembered arguments unless a skipping variant
 * is used. They also differ after disposal, where a trigger throws and an event stays silent. In
 * both, Notify calls the subscribers before it returns, so the tests can check results right after
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/object_disposed_error.h"
#include "core/reactive_event.h"
#include "core/reactive_trigger.h"

namespace {

using evac::ReactiveEvent;
using evac::ReactiveTrigger;

TEST(ReactiveTriggerTest, RunsOnlyForNotificationsAfterSubscribing) {
  auto trigger = std::make_shared<ReactiveTrigger>();
  std::shared_ptr<evac::IReadOnlyReactiveTrigger> view = trigger;
  // Happens before anybody has subscribed and must leave no trace, so the count below starts from
  // 0.
  trigger->Notify();
  int calls = 0;
  auto handle = view->Subscribe([&] { ++calls; });
  // A null action is accepted, and the notifications below must get past it without failing.
  auto absent = view->Subscribe(nullptr);
  EXPECT_EQ(calls, 0) << "a trigger replays nothing";

  trigger->Notify();
  trigger->Notify();
  EXPECT_EQ(calls, 2);

  handle->Dispose();
  handle->Dispose();
  trigger->Notify();
  EXPECT_EQ(calls, 2);
}

TEST(ReactiveTriggerTest, ADisposedTriggerRefusesNotifyAndSubscribe) {
  ReactiveTrigger trigger;
  int calls = 0;
  auto handle = trigger.Subscribe([&] { ++calls; });
  trigger.Dispose();
  trigger.Dispose();
  EXPECT_THROW(trigger.Notify(), evac::ObjectDisposedError);
  // Subscribing throws instead of returning a dead handle, so a caller that may come after
  // disposal has to expect the exception.
  EXPECT_THROW(trigger.Subscribe([&] { ++calls; }), evac::ObjectDisposedError);
  EXPECT_EQ(calls, 0);
}

TEST(ReactiveTriggerTest, ANestedNotificationCompletesBeforeTheOuterGoesOn) {
  ReactiveTrigger outer;
  ReactiveTrigger inner;
  std::vector<std::string> journal;
  auto a = outer.Subscribe([&] {
    journal.push_back("outer 1");
    // Notifies from inside the outer pass. The inner subscriber finishes within this call, before
    // the outer pass reaches its second subscriber.
    inner.Notify();
  });
  auto b = outer.Subscribe([&] { journal.push_back("outer 2"); });
  auto c = inner.Subscribe([&] { journal.push_back("inner"); });

  outer.Notify();

  EXPECT_EQ(journal, (std::vector<std::string>{"outer 1", "inner", "outer 2"}));
}

TEST(ReactiveTriggerTest, AThrowingSubscriberLeavesNotifyAndSkipsTheRest) {
  ReactiveTrigger trigger;
  int after = 0;
  auto failing = trigger.Subscribe([] { throw std::runtime_error("failed"); });
  auto later = trigger.Subscribe([&] { ++after; });
  // The exception passes through Notify to its caller, and the subscriber registered after the
  // failing one isn't called for this notification.
  EXPECT_THROW(trigger.Notify(), std::runtime_error);
  EXPECT_EQ(after, 0);
}

TEST(ReactiveEventTest, ReplaySkipAndOnce) {
  auto event = std::make_shared<ReactiveEvent<int>>(5);
  std::shared_ptr<evac::IReadOnlyReactiveEvent<int>> view = event;
  std::vector<int> replayed, skipped, once;
  auto r = view->Subscribe([&](int v) { replayed.push_back(v); });
  auto s = view->SubscribeWithSkip([&](int v) { skipped.push_back(v); });
  // The once variant also skips the remembered value 5. Otherwise the replay would use up its
  // single call.
  auto o = view->SubscribeOnceWithSkip([&](int v) { once.push_back(v); });
  EXPECT_EQ(replayed, std::vector<int>{5}) << "Subscribe runs at once with the initial value";
  EXPECT_TRUE(skipped.empty());
  EXPECT_TRUE(once.empty());

  event->Notify(1);
  // Repeats the same argument on purpose: an event does not compare values the way ObservableValue
  // does.
  event->Notify(1);
  event->Notify(2);

  EXPECT_EQ(replayed, (std::vector<int>{5, 1, 1, 2})) << "equal arguments are delivered too";
  EXPECT_EQ(skipped, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(once, std::vector<int>{1}) << "only the first later notification";
  o->Dispose();  // already ended by itself: harmless
}

TEST(ReactiveEventTest, ANeverNotifiedEventDeliversTheDefault) {
  ReactiveEvent<int> number;
  ReactiveEvent<std::shared_ptr<std::string>> object;
  // Starts at -1 so that the delivered default 0 can be told apart from no call at all.
  int seenNumber = -1;
  bool seenAbsent = false;
  auto a = number.Subscribe([&](int v) { seenNumber = v; });
  auto b = object.Subscribe([&](const std::shared_ptr<std::string>& v) { seenAbsent = !v; });
  EXPECT_EQ(seenNumber, 0);
  EXPECT_TRUE(seenAbsent);
}

TEST(ReactiveEventTest, SeveralArgumentsArriveInOrder) {
  ReactiveEvent<int, std::string, float, bool> event(1, "one", 1.5f, true);
  std::vector<std::string> seen;
  auto handle = event.Subscribe([&](int a, const std::string& b, float c, bool d) {
    // std::to_string prints floats with six decimals, hence 1.500000 in the expected text.
    seen.push_back(std::to_string(a) + " " + b + " " + std::to_string(c) + " " + (d ? "y" : "n"));
  });
  event.Notify(2, "two", 2.5f, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 one 1.500000 y", "2 two 2.500000 n"}));

  // Entry gives the arguments as the named fields arg1 and arg2.
  ReactiveEvent<int, int>::Entry entry{3, 4};
  EXPECT_EQ(entry.arg1 + entry.arg2, 7);
}

TEST(ReactiveEventTest, ADisposedHandleAndADisposedEventHearNothing) {
  ReactiveEvent<int, int> event;
  std::vector<int> seen;
  auto handle = event.SubscribeWithSkip([&](int a, int b) { seen.push_back(a + b); });
  // The two subscribers compute different numbers from the same arguments: for (1, 2) the disposed
  // one would add 3 and the remaining one adds 100.
  auto kept = event.SubscribeWithSkip([&](int a, int) { seen.push_back(a * 100); });
  handle->Dispose();
  handle->Dispose();
  event.Notify(1, 2);
  EXPECT_EQ(seen, std::vector<int>{100});

  event.Dispose();
  // Neither this call nor the subscription after it throws. Both are ignored, so the list stays as
  // it was.
  event.Notify(3, 4);
  auto late = event.Subscribe([&](int a, int) { seen.push_back(a); });
  EXPECT_EQ(seen, std::vector<int>{100});
}

TEST(ReactiveEventTest, AOnceSubscriberThatNotifiesAgainRunsOnce) {
  ReactiveEvent<int> event;
  std::vector<int> seen;
  auto handle = event.SubscribeOnceWithSkip([&](int v) {
    seen.push_back(v);
    // Notifies again from within its only call. The subscription must have ended before the action
    // started, otherwise this would call the action again without end.
    event.Notify(v + 1);
  });
  event.Notify(1);
  EXPECT_EQ(seen, std::vector<int>{1});
}

}  // namespace
