#pragma once
// The entry component of the main scene: starts the social-network SDK, fixes the frame rate and
// builds the game's root; destroying it disposes the root with everything under it.

#include <memory>

#include "app/prefabs_info.h"
#include "app/root/root.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace evac {

class EnterPoint : public engine::Component {
 public:
  engine::Ref<PrefabsInfo> prefabs;
  engine::Ref<GameInfoView> gameInfoView;
  engine::Ref<engine::Transform> othersParent;
  engine::Ref<engine::Transform> disposableCanvas;
  engine::Ref<FinishTextView> finishTextView;  // the reward panel

  void OnStart() override;
  void OnDestroyed() override;

 private:
  static void InitCallback();
  static void OnHideUnity(bool isGameShown);

  std::shared_ptr<Root> _root;
};

}  // namespace evac
