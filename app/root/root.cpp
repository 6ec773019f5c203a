/*
 * Builds the one root with its entity and lets that entity be rebuilt in place from the same
 * stored context.
 */
#include "app/root/root.h"

namespace evac {

std::shared_ptr<Root> Root::CreateRoot(ctx context) {
  if (RootExists()) return nullptr;
  std::shared_ptr<Root> root(new Root(std::move(context)));
  try {
    root->CreateRootEntity();
  } catch (...) {
    root->Dispose();
    throw;
  }
  _instance = root;
  return root;
}

void Root::CreateRootEntity() { _rootEntity = AddUnsafe(std::make_shared<RootEntity>(_ctx)); }

void Root::RecreatRootEntity() {
  if (_rootEntity) _rootEntity->Dispose();
  _rootEntity.reset();
  CreateRootEntity();
}

void Root::OnDispose() {
  BaseDisposable::OnDispose();
  // A root whose build failed was never made the instance, hence the check.
  if (_instance.lock().get() == this) _instance.reset();
}

}  // namespace evac
