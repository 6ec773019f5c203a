/*
 * Each step poses the live virtual cameras, picks a winner, starts a blend or a cut if the winner
 * changed, and sends the resulting pose through Place to the main camera. The registry methods
 * only edit the two lists, so a newly added virtual camera first competes at the next step.
 * output_ carries the last placed pose from step to step, which lets a new blend begin where the
 * view already is.
 */
#include "engine/render/camera_brain.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/scene_object.h"

namespace engine {

void CameraBrain::AddCamera(Camera& camera) {
  // Removing first keeps one entry per camera. Adding a camera again moves it to the back, and
  // MainCamera takes the first match.
  RemoveCamera(camera);
  cameras_.emplace_back(&camera);
}

void CameraBrain::RemoveCamera(const Camera& camera) {
  std::erase_if(cameras_, [&](const Ref<Camera>& c) { return c.Unchecked() == &camera || !c; });
}

void CameraBrain::AddVirtualCamera(VirtualCamera& camera) {
  RemoveVirtualCamera(camera);
  virtualCameras_.push_back({Ref<VirtualCamera>(&camera), ++activations_});
}

void CameraBrain::RemoveVirtualCamera(const VirtualCamera& camera) {
  std::erase_if(virtualCameras_,
                [&](const Entry& e) { return e.camera.Unchecked() == &camera || !e.camera; });
}

Camera* CameraBrain::MainCamera() const {
  for (const auto& ref : cameras_) {
    Camera* camera = ref.TryGet();
    if (camera && camera->isMain && camera->IsActiveAndEnabled()) return camera;
  }
  return nullptr;
}

VirtualCamera* CameraBrain::ChooseWinner() const {
  VirtualCamera* best = nullptr;
  uint64_t bestActivation = 0;
  for (const Entry& entry : virtualCameras_) {
    VirtualCamera* camera = entry.camera.TryGet();
    if (!camera || !camera->IsLive()) continue;
    // Priorities 10, 10 and 5 with activations 3, 5 and 9 give the view to the second: activation
    // only breaks ties.
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && entry.activation > bestActivation)) {
      best = camera;
      bestActivation = entry.activation;
    }
  }
  return best;
}

void CameraBrain::StartBlend(VirtualCamera& incoming) {
  VirtualCamera* outgoing = live_.TryGet();
  live_ = Ref<VirtualCamera>(&incoming);
  // The first shot after none was live is a cut, as is a camera that asks for no blend.
  if (!hadWinner_ || incoming.blendCurve == BlendCurve::Cut || incoming.blendTime <= 0.0f) {
    blending_ = false;
    return;
  }
  // Interrupting a blend starts the new one from wherever the view is now; otherwise the blend
  // follows the outgoing camera for as long as it stays live.
  blendFrom_ =
      !blending_ && outgoing && outgoing->IsLive() ? Ref<VirtualCamera>(outgoing) : nullptr;
  // Place has not run yet this step, so output_ is still the last pose placed. It also serves if
  // the outgoing camera dies before it is sampled.
  blendFromPose_ = output_;
  blendElapsed_ = 0.0f;
  blendDuration_ = incoming.blendTime;
  blendCurve_ = incoming.blendCurve;
  blending_ = true;
}

void CameraBrain::Step(Phase phase) {
  if (phase != Phase::Cameras) return;
  const float deltaTime = engine_.GetTime().deltaTime;

  // Copy first: a camera's update touches only its own object, but stay safe against changes.
  std::erase_if(virtualCameras_, [](const Entry& e) { return !e.camera; });
  const std::vector<Entry> cameras = virtualCameras_;
  for (const Entry& entry : cameras) {
    if (VirtualCamera* camera = entry.camera.TryGet(); camera && camera->IsLive()) {
      camera->UpdatePose(deltaTime);
    }
  }

  VirtualCamera* winner = ChooseWinner();
  if (!winner) {
    // Forgetting the winner makes the next one cut in instead of blending from an old pose.
    live_ = nullptr;
    blending_ = false;
    hadWinner_ = false;
    return;
  }
  if (!hadWinner_ || winner != live_.TryGet()) StartBlend(*winner);
  hadWinner_ = true;

  CameraPose pose = winner->Pose();
  if (blending_) {
    if (const VirtualCamera* from = blendFrom_.TryGet(); from && from->IsLive()) {
      blendFromPose_ = from->Pose();
    }
    // Time is added before weighing: with a blend time of 2 s and a 0.5 s step, the first blended
    // frame has progress 0.25 and an EaseInOut weight of 0.156.
    blendElapsed_ += deltaTime;
    const float progress = blendDuration_ > 0.0f ? blendElapsed_ / blendDuration_ : 1.0f;
    pose = LerpPose(blendFromPose_, pose, EvaluateBlend(blendCurve_, progress));
    if (progress >= 1.0f) blending_ = false;
  }
  Place(pose);
}

void CameraBrain::Place(const CameraPose& pose) {
  // Recorded even without a main camera, so blends carry on regardless.
  output_ = pose;
  if (Camera* camera = MainCamera()) {
    camera->GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    camera->fieldOfView = pose.fieldOfView;
  }
}

}  // namespace engine
