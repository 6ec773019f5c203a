/*
 * Pins down when a cell that holds one value calls its subscribers. Subscribing delivers the
 * current value at once, and a later write is delivered only if it compares unequal to the stored
 * one, unless it is forced. Since each subscription makes that first call, the tests either count
 * it, subtract it or clear their journal before the write they are about. The later tests cover
 * what subscribers may do during a notification: dispose handles, subscribe, write again or throw.
 */
#include "core/observable_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::ObservableValue;
using Journal = std::vector<std::string>;

// How many subscriber calls a write from `from` to `to` makes (the subscribe call excluded).
template <class T>
int CallsForWrite(T from, T to) {
  ObservableValue<T> cell(from);
  // Starting at -1 cancels the call made while subscribing. For a write from 3 to 4 the count goes
  // -1, 0, 1, and for 3 to 3 it stays at 0.
  int calls = -1;  // the call at subscription
  auto handle = cell.Subscribe([&](const T&) { ++calls; });
  cell.SetValue(to);
  return calls;
}

TEST(ObservableValueTest, AWriteNotifiesOnlyWhenTheValueChanges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto list = std::make_shared<std::vector<int>>();
  evac::test::HeadlessEngine engine;
  auto& a = engine.Create("a");
  auto& b = engine.Create("b");
  engine::Ref<engine::SceneObject> refA(&a);

  EXPECT_EQ(CallsForWrite(3, 3), 0) << "int, same";
  EXPECT_EQ(CallsForWrite(3, 4), 1) << "int, changed";
  EXPECT_EQ(CallsForWrite(true, true), 0) << "bool, same";
  // The sum rounds to the next float above 1, the smallest change a write from 1.0f upwards can
  // make.
  EXPECT_EQ(CallsForWrite(1.0f, 1.0f + 1e-7f), 1) << "float: no tolerance";
  // A cell that holds NaN therefore notifies on each write of NaN, which matters to subscribers
  // that run once a frame.
  EXPECT_EQ(CallsForWrite(nan, nan), 1) << "NaN never equals NaN";
  EXPECT_EQ(CallsForWrite(glm::vec2(1, 2), glm::vec2(1, 2)), 0) << "vec2, same";
  EXPECT_EQ(CallsForWrite(glm::vec3(1, 2, 3), glm::vec3(1, 2, 3.0001f)), 1) << "vec3, z moved";
  EXPECT_EQ(CallsForWrite(glm::vec3(nan), glm::vec3(nan)), 1) << "vec3 of NaN";
  EXPECT_EQ(CallsForWrite(list, list), 0) << "the same list object";
  // The contents are equal but the pointer differs. Shared pointers are compared by address, not
  // by what they point to.
  EXPECT_EQ(CallsForWrite(list, std::make_shared<std::vector<int>>(*list)), 1) << "a new list";
  EXPECT_EQ(CallsForWrite(refA, engine::Ref<engine::SceneObject>(&a)), 0) << "Ref, same object";
  EXPECT_EQ(CallsForWrite(refA, engine::Ref<engine::SceneObject>(&b)), 1) << "Ref, other object";
  EXPECT_EQ(CallsForWrite(std::string("a"), std::string("a")), 0) << "string by value";
}

TEST(ObservableValueTest, SubscribeDeliversTheCurrentValueBeforeReturning) {
  ObservableValue<int> cell(7);
  std::vector<int> seen;
  auto handle = cell.Subscribe([&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, std::vector<int>{7});

  cell.SetValue(7);
  cell.SetValueAndForceNotify(7);
  cell.SetValue(8);
  EXPECT_EQ(seen, (std::vector<int>{7, 7, 8}))
      << "the forced write notifies once, the equal one not";
}

TEST(ObservableValueTest, AListChangedInPlaceNotifiesNobodyANewListEveryone) {
  auto cell = std::make_shared<ObservableValue<std::shared_ptr<std::vector<int>>>>(
      std::make_shared<std::vector<int>>());
  // The same cell seen through its read-only type, as a consumer would hold it.
  std::shared_ptr<evac::ReadOnlyObservableValue<std::shared_ptr<std::vector<int>>>> view = cell;
  std::vector<size_t> sizes;
  auto handle = view->Subscribe([&](const auto& list) { sizes.push_back(list->size()); });

  cell->Value()->push_back(1);
  // Writes back the pointer the cell already holds. The list has grown to one element, but the
  // comparison sees no change, so the size 1 never reaches the journal.
  cell->SetValue(cell->Value());
  EXPECT_EQ(sizes, std::vector<size_t>{0});

  // Copies the list before adding to it, giving a new pointer with the elements 1 and 2, hence the
  // size 2 below.
  auto replaced = std::make_shared<std::vector<int>>(*cell->Value());
  replaced->push_back(2);
  cell->SetValue(replaced);
  EXPECT_EQ(sizes, (std::vector<size_t>{0, 2}));
}

TEST(ObservableValueTest, AHandleDisposedInsideItsOwnActionHearsNothingMore) {
  ObservableValue<int> cell;
  std::vector<int> seen;
  // Declared ahead of the subscription because the action uses it. During the first call, with the
  // value 0, it is still null, so the action may only touch it for a later value.
  std::shared_ptr<evac::IDisposable> handle;
  handle = cell.Subscribe([&](int v) {
    seen.push_back(v);
    if (v == 1) handle->Dispose();
  });
  cell.SetValue(1);
  cell.SetValue(2);
  handle->Dispose();  // again: harmless
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(ObservableValueTest, SubscribersAddedOrDisposedDuringANotification) {
  ObservableValue<int> cell;
  Journal journal;
  std::shared_ptr<evac::IDisposable> third;
  std::shared_ptr<evac::IDisposable> late;
  auto first = cell.Subscribe([&](int v) {
    journal.push_back("first " + std::to_string(v));
    if (v == 1) {
      third->Dispose();  // later in this same pass: must not run
      late = cell.Subscribe([&](int w) { journal.push_back("late " + std::to_string(w)); });
    }
  });
  auto second = cell.Subscribe([&](int v) { journal.push_back("second " + std::to_string(v)); });
  third = cell.Subscribe([&](int v) { journal.push_back("third " + std::to_string(v)); });
  // Drops the entries for the value 0 that the three subscriptions made.
  journal.clear();

  cell.SetValue(1);
  EXPECT_EQ(journal, (Journal{"first 1", "late 1", "second 1"}))
      << "the late subscriber gets the value at its subscribe call, not from this pass";

  journal.clear();
  cell.SetValue(2);
  // The late subscriber stands at the end of the order, and the third is gone for good.
  EXPECT_EQ(journal, (Journal{"first 2", "second 2", "late 2"}));
}

TEST(ObservableValueTest, ANestedWriteIsDeliveredCompletelyBeforeTheOuterGoesOn) {
  ObservableValue<int> cell;
  Journal journal;
  auto first = cell.Subscribe([&](int v) {
    journal.push_back("first " + std::to_string(v));
    // The condition ends the nesting: the inner write delivers 2, which doesn't write again.
    if (v == 1) cell.SetValue(2);
  });
  auto second = cell.Subscribe([&](int v) { journal.push_back("second " + std::to_string(v)); });
  journal.clear();

  cell.SetValue(1);

  // The second subscriber sees 2 before 1, so the last argument a subscriber received is not
  // necessarily the cell's current value. Code that needs the latest must read Value().
  EXPECT_EQ(journal, (Journal{"first 1", "first 2", "second 2", "second 1"}))
      << "the outer pass goes on with the value it was notifying";
  EXPECT_EQ(cell.Value(), 2);
}

TEST(ObservableValueTest, AThrowingSubscriberStopsThatNotificationOnly) {
  ObservableValue<int> cell;
  std::vector<int> later;
  auto failing = cell.Subscribe([](int v) {
    if (v == 1) throw std::runtime_error("subscriber failed");
  });
  auto after = cell.Subscribe([&](int v) { later.push_back(v); });

  EXPECT_THROW(cell.SetValue(1), std::runtime_error);
  // The value is stored before subscribers are called, so a failed notification doesn't undo the
  // write.
  EXPECT_EQ(cell.Value(), 1);
  cell.SetValue(2);
  EXPECT_EQ(later, (std::vector<int>{0, 2})) << "skipped for the failed write, back for the next";
}

TEST(ObservableValueTest, ADisposedCellStoresButNotifiesNobody) {
  ObservableValue<int> cell(1);
  int calls = 0;
  auto before = cell.Subscribe([&](int) { ++calls; });
  cell.Dispose();
  cell.SetValue(2);
  // Subscribing to a disposed cell makes no first call but still returns a handle that can be
  // disposed.
  auto after = cell.Subscribe([&](int) { ++calls; });
  after->Dispose();
  // The one call is from the first subscription, before the cell was disposed.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cell.Value(), 2);
}

}  // namespace
