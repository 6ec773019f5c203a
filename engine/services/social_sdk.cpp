/*
 * Queues initialisation requests with the frame they were made in, completes them in the input
 * phase of a later frame, and counts app activations once initialisation has worked.
 */
#include "engine/services/social_sdk.h"

namespace engine {

void SocialSdk::Initialize(Completion completion, VisibilityCallback onVisibilityChanged) {
  if (onVisibilityChanged) onVisibilityChanged_ = std::move(onVisibilityChanged);
  pending_.push_back({engine_.GetTime().frameCount, std::move(completion)});
  engine_.GetTrace().Record("social", {{"call", "initialize"}});
}

void SocialSdk::Step(Phase phase) {
  if (phase != Phase::Input || pending_.empty()) return;
  const uint64_t frame = engine_.GetTime().frameCount;
  std::vector<Pending> due;
  // Due requests move to a local list before any completion runs, so a completion may call
  // Initialize again without changing the list being walked.
  std::erase_if(pending_, [&](Pending& p) {
    // A request made in frame 5 waits for as long as the frame is 5, even if that frame's input
    // phase is still to come, and runs in frame 6.
    if (p.requestedInFrame >= frame) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (Pending& p : due) {
    if (!failInit_) initialized_ = true;
    engine_.GetTrace().Record("social", {{"call", "initialized"}, {"ok", initialized_}});
    if (!p.completion) continue;
    try {
      p.completion();
    } catch (const std::exception& e) {
      engine_.GetLog().Error(std::string("the social SDK's completion failed: ") + e.what());
    }
  }
}

void SocialSdk::ActivateApp() {
  if (!initialized_) {
    engine_.GetLog().Warning("the social SDK is not initialised; app activation ignored");
    return;
  }
  ++activations_;
  engine_.GetTrace().Record("social", {{"call", "activate_app"}});
}

}  // namespace engine
