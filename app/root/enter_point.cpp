#include "app/root/enter_point.h"

#include "core/info_log.h"
#include "engine/loop/engine.h"
#include "engine/services/social_sdk.h"

namespace evac {

void EnterPoint::OnStart() {
  auto& sdk = GetEngine().GetSystem<engine::SocialSdk>();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
  } else {
    sdk.Initialize(&EnterPoint::InitCallback, &EnterPoint::OnHideUnity);
  }
  GetEngine().SetTargetFrameRate(60);
  _root = Root::CreateRoot({
      .prefabs = prefabs,
      .gameInfoView = gameInfoView,
      .othersParent = othersParent,
      .disposableCanvas = disposableCanvas,
      .finishTextView = finishTextView,
  });
}

void EnterPoint::OnDestroyed() {
  if (_root) _root->Dispose();
  _root.reset();
}

// Runs on the main loop a frame after Initialize; the entry component may be gone by then, so
// it reaches the SDK through the engine.
void EnterPoint::InitCallback() {
  auto& sdk = engine::Engine::Current().GetSystem<engine::SocialSdk>();
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
  } else {
    LogInfo("Failed to Initialize the social network SDK");
  }
}

void EnterPoint::OnHideUnity(bool) {}

}  // namespace evac
