#pragma once
// Decides what the main camera shows. Steps in Phase::Cameras, after the late-frame hooks and the
// animators: updates every live virtual camera, gives the view to the winner (highest priority,
// then most recently activated) and places the main camera there, blending over the incoming
// camera's blend time when the winner changes. With no live virtual camera the main camera is
// left where it is. Also keeps the registry of cameras behind Camera::Main.

#include <cstdint>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/render/camera_pose.h"
#include "engine/scene/ref.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain : public System {
 public:
  explicit CameraBrain(Engine& engine) : engine_(engine) {}
  void Step(Phase phase) override;

  // ---- registry, kept by the components as they are enabled and disabled
  void AddCamera(Camera& camera);
  void RemoveCamera(const Camera& camera);
  void AddVirtualCamera(VirtualCamera& camera);
  void RemoveVirtualCamera(const VirtualCamera& camera);

  Camera* MainCamera() const;
  // The virtual camera that has (or is blending into) the view, or nullptr.
  VirtualCamera* LiveCamera() const { return live_.TryGet(); }
  bool IsBlending() const { return blending_; }
  // The pose given to the main camera at the last step.
  const CameraPose& Output() const { return output_; }

 private:
  struct Entry {
    Ref<VirtualCamera> camera;
    uint64_t activation = 0;  // higher = activated later
  };

  VirtualCamera* ChooseWinner() const;
  void StartBlend(VirtualCamera& incoming);
  void Place(const CameraPose& pose);

  Engine& engine_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Entry> virtualCameras_;
  uint64_t activations_ = 0;

  Ref<VirtualCamera> live_;
  bool hadWinner_ = false;  // a virtual camera had the view at the last step
  CameraPose output_;
  // The blend into live_: from a camera that is still live, or from a frozen pose.
  bool blending_ = false;
  Ref<VirtualCamera> blendFrom_;
  CameraPose blendFromPose_;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
  BlendCurve blendCurve_ = BlendCurve::EaseInOut;
};

}  // namespace engine
