#pragma once
// The delivery engine under every channel: an ordered list of subscribers that a notification
// reaches synchronously, in subscription order.
//
// - A subscriber added during a notification is first called by the next one.
// - A subscriber disposed during a notification is not called afterwards, not even later in the
//   same pass.
// - A notification fired from inside a subscriber is delivered completely before the outer one
//   goes on with its next subscriber.
// - An exception thrown by a subscriber leaves Notify; later subscribers are not called.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/disposable.h"

namespace evac {

template <class... Args>
class Subject {
 public:
  using Action = std::function<void(const Args&...)>;

  Subject() = default;
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  // Adds `action` (an empty one is kept and never called). A disposed subject adds nothing and
  // returns a handle that does nothing.
  std::shared_ptr<IDisposable> Subscribe(Action action) {
    if (core_->disposed) return std::make_shared<ActionDisposable>(nullptr);
    auto entry = std::make_shared<Entry>(Entry{std::move(action), true});
    core_->entries.push_back(entry);
    return std::make_shared<Subscription>(core_, entry);
  }

  void Notify(const Args&... args) {
    auto core = core_;  // a subscriber may drop the last reference to this subject
    if (core->disposed) return;
    // Entries appended during this pass sit past `count`; none is erased while passes run.
    const size_t count = core->entries.size();
    PassGuard guard(*core);
    for (size_t i = 0; i < count; ++i) {
      Entry* entry = core->entries[i].get();
      if (entry->active && entry->action) entry->action(args...);
    }
  }

  // Ends every subscription; later notifications reach nobody.
  void Dispose() {
    if (core_->disposed) return;
    core_->disposed = true;
    for (auto& entry : core_->entries) entry->active = false;
    core_->pendingRemoval = true;
    core_->RemoveInactive();
  }

  bool IsDisposed() const { return core_->disposed; }
  size_t SubscriberCount() const {
    size_t live = 0;
    for (auto& entry : core_->entries) live += entry->active ? 1 : 0;
    return live;
  }

 private:
  struct Entry {
    Action action;
    bool active;
  };

  struct Core {
    std::vector<std::shared_ptr<Entry>> entries;
    int passes = 0;  // notifications running now, nested ones included
    bool pendingRemoval = false;
    bool disposed = false;

    // Erases disposed entries once no pass runs. Their actions are destroyed only after the list
    // is consistent again, since a capture's destructor may dispose another handle.
    void RemoveInactive() {
      if (passes > 0 || !pendingRemoval) return;
      pendingRemoval = false;
      std::vector<std::shared_ptr<Entry>> kept;
      std::vector<std::shared_ptr<Entry>> removed;
      kept.reserve(entries.size());
      for (auto& entry : entries) (entry->active ? kept : removed).push_back(std::move(entry));
      entries.swap(kept);
    }
  };

  class PassGuard {
   public:
    explicit PassGuard(Core& core) : core_(core) { ++core_.passes; }
    ~PassGuard() {
      --core_.passes;
      core_.RemoveInactive();
    }
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;

   private:
    Core& core_;
  };

  class Subscription final : public IDisposable {
   public:
    Subscription(const std::shared_ptr<Core>& core, const std::shared_ptr<Entry>& entry)
        : core_(core), entry_(entry) {}
    void Dispose() override {
      auto entry = entry_.lock();
      auto core = core_.lock();
      entry_.reset();
      core_.reset();
      if (!entry || !entry->active) return;
      entry->active = false;
      if (core) {
        core->pendingRemoval = true;
        core->RemoveInactive();
      }
    }

   private:
    std::weak_ptr<Core> core_;
    std::weak_ptr<Entry> entry_;
  };

  std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace evac
