#pragma once
// A group of disposables disposed together, in the order they were added. A disposed bag
// disposes anything added later at once; the game makes a new bag rather than reusing one.

#include <memory>
#include <vector>

#include "core/disposable.h"

namespace evac {

class DisposableBag final : public IDisposable {
 public:
  void Add(std::shared_ptr<IDisposable> disposable);
  void Dispose() override;
  bool IsDisposed() const { return disposed_; }
  size_t Count() const { return members_.size(); }

 private:
  bool disposed_ = false;
  std::vector<std::shared_ptr<IDisposable>> members_;
};

}  // namespace evac
