#pragma once
// The single root of the game: owns the one RootEntity. CreateRoot builds it unless one exists;
// disposing it clears the instance so that a new one can be built.

#include <memory>

#include "app/root/root_entity.h"
#include "core/base_disposable.h"

namespace evac {

class Root : public BaseDisposable {
 public:
  using ctx = RootEntity::ctx;

  static bool RootExists() { return !_instance.expired(); }
  // Nothing when a root exists already. The caller owns the root it gets; the class keeps only
  // a weak handle, so the root never outlives its owner. The root is the instance only once its
  // entity is built; a failure while building disposes what was built and goes on to the caller.
  static std::shared_ptr<Root> CreateRoot(ctx context);

  // Disposes the root entity and builds a new one, which reloads the saved progress and starts
  // the saved level afresh.
  void RecreatRootEntity();

 protected:
  void OnDispose() override;

 private:
  explicit Root(ctx context) : _ctx(std::move(context)) {}
  void CreateRootEntity();

  ctx _ctx;
  std::shared_ptr<RootEntity> _rootEntity;

  static inline std::weak_ptr<Root> _instance;
};

}  // namespace evac
