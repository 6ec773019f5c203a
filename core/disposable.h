#pragma once
// Something that releases what it holds when told to. Disposing twice is harmless.

#include <functional>
#include <memory>

namespace evac {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

// Runs an action on the first Dispose and drops it, so its captures go at once.
class ActionDisposable final : public IDisposable {
 public:
  explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
  void Dispose() override {
    auto action = std::move(action_);
    action_ = nullptr;
    if (action) action();
  }

 private:
  std::function<void()> action_;
};

inline std::shared_ptr<IDisposable> MakeDisposable(std::function<void()> action) {
  return std::make_shared<ActionDisposable>(std::move(action));
}

}  // namespace evac
