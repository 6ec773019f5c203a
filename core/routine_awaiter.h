#pragma once
// An engine routine seen as an awaiter: complete when the routine has ended, however it ended.

#include <functional>
#include <utility>

#include "core/awaiter.h"
#include "engine/async/routine.h"

namespace evac {

class RoutineAwaiter final : public IAwaiter<> {
 public:
  explicit RoutineAwaiter(engine::Routine routine) : routine_(std::move(routine)) {}
  bool IsCompleted() const override { return routine_.IsCompleted(); }
  void OnCompleted(std::function<void()> continuation) override {
    routine_.OnCompleted(std::move(continuation));
  }
  void GetResult() override {}

 private:
  engine::Routine routine_;
};

}  // namespace evac
