#include "core/disposable_bag.h"

namespace evac {

void DisposableBag::Add(std::shared_ptr<IDisposable> disposable) {
  if (!disposable) return;
  if (disposed_) {
    disposable->Dispose();
    return;
  }
  members_.push_back(std::move(disposable));
}

void DisposableBag::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  // A member's Dispose may add to the bag; that member is disposed at once by Add.
  auto members = std::move(members_);
  members_.clear();
  for (auto& member : members) member->Dispose();
}

}  // namespace evac
