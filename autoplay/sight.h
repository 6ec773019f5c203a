#pragma once
// What the built-in player sees of the game, read from the scene the way a person reads the
// screen: which screen is up and where its button is, where the reticle stands, and the runners
// and props on the course with their places on the screen through the main camera.
//
// The cast (runner, prop and reticle components) is collected by walking the loaded scenes now
// and then, and whenever one of its members went away; places are read every frame, and the
// bodies' shapes from their colliders.

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/scene/ref.h"

namespace engine {
class Camera;
class CapsuleCollider;
class Collider;
class Engine;
class RectTransform;
class SceneObject;
class SphereCollider;
class Transform;
}  // namespace engine

namespace evac {

class AimView;
class Ball;
class BarrelView;
class FinishView;
class RunnerView;

// A zombie that can be shot, or a prop that can be set off.
struct SeenTarget {
  engine::Ref<engine::SceneObject> object;
  glm::vec3 world{0.0f};           // the point to aim at: the middle of its body
  float radius = 0.0f;             // how wide the body is, world units
  glm::vec3 velocity{0.0f};        // world units a real second, from the previous look
  glm::vec2 screen{0.0f};          // that point on the screen, pixels
  glm::vec2 screenVelocity{0.0f};  // pixels a frame, from the previous look
  float screenRadius = 0.0f;       // how wide the body looks there, pixels
  float depth = 0.0f;              // distance in front of the camera, world units
  bool inFront = false;            // in front of the camera
  bool onScreen = false;           // in front of the camera and inside the canvas
};

enum class PropKind { barrel, wreckingBall };

struct SeenProp : SeenTarget {
  PropKind kind = PropKind::barrel;
  // The ends of the stretch of the screen the prop covers, `screenRadius` either side: a barrel
  // from near its foot to near its lid, a ball from its middle to the top of its chain.
  glm::vec2 screenBottom{0.0f};
  glm::vec2 screenTop{0.0f};
};

struct SeenReticle {
  bool shown = false;
  glm::vec2 position{0.0f};  // pixels
  float gain = 1.0f;         // reticle pixels per pixel the finger moves
  float lag = 0.3f;          // share of the way to where it heads that it covers a frame
};

class Sight {
 public:
  void Look(engine::Engine& engine);

  glm::vec2 Canvas() const { return canvas_; }
  // Set while the start prompt is up: where a tap starts play.
  std::optional<glm::vec2> StartTap() const { return startTap_; }
  // Set while the win or the loss screen is up: the centre of its button.
  std::optional<glm::vec2> Button() const { return button_; }
  const SeenReticle& Reticle() const { return reticle_; }
  // Whether a level is laid out: there are runners on the course.
  bool CourseLaidOut() const { return !runners_.empty(); }
  // Zombies on the move, which a shot kills.
  const std::vector<SeenTarget>& Zombies() const { return zombies_; }
  // Civilians on the move, the one furthest from the finish first.
  const std::vector<glm::vec3>& Survivors() const { return survivors_; }
  // Bodies that stop a shot but take no harm from it: civilians, and zombies not on the move.
  const std::vector<SeenTarget>& Shields() const { return shields_; }
  // Barrels still whole and wrecking balls still hanging.
  const std::vector<SeenProp>& Props() const { return props_; }
  // How fast things fall, world units a second squared (downward).
  float Gravity() const { return gravity_; }

 private:
  struct RunnerInCast {
    engine::Ref<RunnerView> view;
    engine::Ref<engine::CapsuleCollider> body;
  };
  struct BarrelInCast {
    engine::Ref<BarrelView> view;
    engine::Ref<engine::CapsuleCollider> body;
  };
  struct BallInCast {
    engine::Ref<Ball> view;
    engine::Ref<engine::SphereCollider> body;
  };
  // What was seen of a target at the previous look, to tell how it moves.
  struct Track {
    engine::Ref<engine::SceneObject> object;
    glm::vec3 world{0.0f};
    glm::vec2 screen{0.0f};
  };

  bool CastIsStale(uint64_t frame) const;
  void CollectCast(engine::Engine& engine);
  void ReadScreens();
  void ReadReticle();
  void ReadCourse(engine::Engine& engine);
  // A body whose middle is the collider's centre.
  SeenTarget See(const engine::Collider& body, float radius, const std::vector<Track>& before,
                 float realSeconds) const;
  SeenProp SeeProp(PropKind kind, const engine::Collider& body, float radius, glm::vec3 bottom,
                   glm::vec3 top, const std::vector<Track>& before, float realSeconds) const;
  glm::vec2 ToScreen(glm::vec3 world) const;

  uint64_t castFrame_ = 0;
  std::vector<RunnerInCast> runners_;
  std::vector<BarrelInCast> barrels_;
  std::vector<BallInCast> balls_;
  float gravity_ = 9.81f;
  engine::Ref<FinishView> finish_;
  engine::Ref<AimView> aim_;
  engine::Ref<engine::RectTransform> aimRect_;
  engine::Ref<engine::SceneObject> startPrompt_;
  std::vector<engine::Ref<engine::SceneObject>> buttons_;

  glm::vec2 canvas_{0.0f};
  std::optional<glm::vec2> startTap_;
  std::optional<glm::vec2> button_;
  SeenReticle reticle_;
  std::vector<SeenTarget> zombies_;
  std::vector<glm::vec3> survivors_;
  std::vector<SeenTarget> shields_;
  std::vector<SeenProp> props_;
  std::vector<Track> tracks_;
  const engine::Camera* camera_ = nullptr;  // the main camera of this look
};

}  // namespace evac
