#pragma once
// The content provider: every level description, loaded once, and the templates of PrefabsInfo.

#include <memory>
#include <vector>

#include "app/icontent.h"
#include "app/prefabs_info.h"
#include "core/base_disposable.h"

namespace evac {

namespace detail {
// IContent is disposable on its own; this routes its Dispose to the lifetime tree's.
class DisposableContent : public IContent {
 public:
  void Dispose() final { DisposeContent(); }

 protected:
  virtual void DisposeContent() = 0;
};
}  // namespace detail

// Register it with AddUnsafe through its BaseDisposable side:
//   AddUnsafe(std::static_pointer_cast<BaseDisposable>(loader)).
class ContentLoader : public BaseDisposable, public detail::DisposableContent {
 public:
  struct ctx {
    engine::Ref<PrefabsInfo> prefabs;
  };

  explicit ContentLoader(ctx context);

  // Cycles through the descriptions and asks for the level scene of the one it returns.
  std::shared_ptr<const LevelContainer> GetLevelContainer(int levelIndex) override;
  engine::Ref<CameraView> GetCamera() override;
  engine::Ref<engine::SceneObject> GetFinishObj() override;
  engine::Ref<CanvasTextView> GetCanvasText() override;
  engine::Ref<engine::SceneObject> GetRunner() override;
  engine::Ref<engine::SceneObject> GetPartyTrigger() override;
  // blue: the first elevator template whatever the index; red: the one at `index`.
  // std::out_of_range outside the template list.
  engine::Ref<engine::SceneObject> GetElevator(ElevtorType type, int index) override;
  engine::Ref<engine::SceneObject> GetBarrel() override;
  engine::Ref<engine::SceneObject> GetGun() override;
  engine::Ref<engine::SceneObject> GetHelp() override;
  engine::Ref<engine::SceneObject> GetWreckingBall() override;
  engine::Ref<engine::SceneObject> GetFlyCamera() override;

  int LevelCount() const { return static_cast<int>(_levels.size()); }

 private:
  void DisposeContent() override { BaseDisposable::Dispose(); }
  int CalcLevel(int i) const;
  const PrefabsInfo& Prefabs() const { return _prefabs.Get(); }

  std::vector<std::shared_ptr<const LevelContainer>> _levels;
  engine::Ref<PrefabsInfo> _prefabs;
};

}  // namespace evac
