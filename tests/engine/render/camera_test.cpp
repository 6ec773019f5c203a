/*
 * Checks that the two ways of using a camera agree: rays and screen points for game code, matrices
 * for drawing. A fixture places one tilted main camera over a 540 x 960 canvas, and the tests send
 * points from pixels to the world and back, or through the matrices to the same pixels. Others
 * cover triangle winding, depth behind the eye, a changed canvas shape and which camera counts as
 * the main one.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/mesh.h"
#include "engine/scene/transform.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::test::HeadlessEngine;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // The view is tilted down and turned sideways, so a swapped axis or a wrong sign cannot hide
  // behind a zero.
  CameraTest() {
    auto& object = engine.Create("Main Camera");
    object.GetTransform().SetPositionAndRotation(
        {1.0f, 14.0f, -12.0f}, engine::LookRotation(glm::vec3(0.2f, -0.8f, 1.0f)));
    camera = &object.AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 50.0f;
  }

  HeadlessEngine engine;  // 540 x 960
  engine::Camera* camera = nullptr;
};

TEST_F(CameraTest, RayThroughTheCanvasCentreIsTheForwardAxis) {
  const engine::Transform& t = camera->GetTransform();
  const engine::Ray ray = camera->ScreenRay({270.0f, 480.0f});
  ExpectNear(ray.direction, t.Forward(), 1e-5f);
  // Rays start on the near plane, not at the eye.
  ExpectNear(ray.origin, t.Position() + t.Forward() * camera->nearClip, 1e-4f);
}

TEST_F(CameraTest, WorldToScreenInvertsScreenRay) {
  // Corners are included, where an error in aspect or field of view is largest.
  const glm::vec2 pixels[] = {{0, 0}, {540, 960}, {0, 960}, {270, 480}, {100, 800}, {539, 1}};
  for (glm::vec2 pixel : pixels) {
    for (float distance : {0.5f, 10.0f, 300.0f}) {
      const engine::Ray ray = camera->ScreenRay(pixel);
      const glm::vec3 screen = camera->WorldToScreen(ray.GetPoint(distance));
      EXPECT_NEAR(screen.x, pixel.x, 0.02f) << pixel.x << "," << pixel.y << " at " << distance;
      EXPECT_NEAR(screen.y, pixel.y, 0.02f) << pixel.x << "," << pixel.y << " at " << distance;
      EXPECT_GT(screen.z, 0.0f);
    }
  }
}

// The GL renderer draws with the matrices; game code aims with ScreenRay. They must agree.
TEST_F(CameraTest, MatricesProjectLikeWorldToScreen) {
  const glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
  const glm::vec3 points[] = {{0, 0, 0}, {3, 1, 5}, {-4, 0, 20}, {1, 14, 30}};
  for (glm::vec3 point : points) {
    const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
    // Dividing by w means something only for points in front of the camera, so the test stops
    // otherwise.
    ASSERT_GT(clip.w, 0.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const glm::vec3 screen = camera->WorldToScreen(point);
    // Maps -1..1 to pixels with half the canvas size: 0 gives 270, the middle. Y needs no flip,
    // since both count upwards.
    EXPECT_NEAR((ndc.x + 1.0f) * 270.0f, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1.0f) * 480.0f, screen.y, 0.05f);
    // Between the near and far planes, depth falls in OpenGL's range of -1 to 1.
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
  // Screen right is world right of the camera: x grows to the right, y upwards.
  const engine::Transform& t = camera->GetTransform();
  const glm::vec3 ahead = t.Position() + t.Forward() * 10.0f;
  EXPECT_GT(camera->WorldToScreen(ahead + t.Right()).x, 270.0f);
  EXPECT_GT(camera->WorldToScreen(ahead + t.Up()).y, 480.0f);
}

// OpenGL culls clockwise triangles by default: the faces of a mesh that look at the camera must
// come out counter-clockwise on screen, the ones that look away clockwise.
TEST_F(CameraTest, FacesTowardsTheCameraAreCounterClockwiseOnScreen) {
  const glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
  const engine::Transform& t = camera->GetTransform();
  const glm::mat4 model = glm::translate(glm::mat4(1.0f), t.Position() + t.Forward() * 6.0f) *
                          glm::mat4_cast(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0))));
  const engine::Mesh box = engine::BuildPrimitiveMesh(engine::MeshShape::Box);
  int front = 0, back = 0;
  for (size_t i = 0; i < box.indices.size(); i += 3) {
    glm::vec2 screen[3];
    glm::vec3 world[3];
    for (int k = 0; k < 3; ++k) {
      world[k] = glm::vec3(model * glm::vec4(box.positions[box.indices[i + k]], 1.0f));
      const glm::vec4 clip = viewProjection * glm::vec4(world[k], 1.0f);
      screen[k] = glm::vec2(clip) / clip.w;
    }
    const glm::vec2 e1 = screen[1] - screen[0], e2 = screen[2] - screen[0];
    // Twice the triangle's area, positive when counter-clockwise with y up: edges (1, 0) and (0,
    // 1) give 1 * 1 - 0 * 0 = 1.
    const float signedArea = e1.x * e2.y - e1.y * e2.x;
    // The plain 3 x 3 part is enough for normals because the model only turns and moves; uneven
    // scaling would need the inverse transpose.
    const glm::vec3 normal = glm::mat3(model) * box.normals[box.indices[i]];
    // Measured towards the eye's position, not against the forward axis, because under perspective
    // the two can disagree near the edges.
    const bool facesCamera = glm::dot(normal, t.Position() - world[0]) > 0.0f;
    EXPECT_EQ(signedArea > 0.0f, facesCamera) << "triangle " << i / 3;
    (facesCamera ? front : back)++;
  }
  // Both kinds must occur, or the loop would have proved only half of the rule.
  EXPECT_GT(front, 0);
  EXPECT_GT(back, 0);
}

TEST_F(CameraTest, PointBehindHasNegativeDepth) {
  const engine::Transform& t = camera->GetTransform();
  EXPECT_LT(camera->WorldToScreen(t.Position() - t.Forward() * 5.0f).z, 0.0f);
}

TEST_F(CameraTest, AspectFollowsTheCanvas) {
  EXPECT_FLOAT_EQ(camera->Aspect(), 540.0f / 960.0f);
  // The camera itself is not touched; it has to pick up the new size on its own.
  engine->SetCanvasSize(960, 540);
  EXPECT_FLOAT_EQ(camera->Aspect(), 960.0f / 540.0f);
  const engine::Ray ray = camera->ScreenRay({960.0f, 270.0f});
  // At the right edge the ray leans out by the horizontal half-angle of the wider view.
  const float tanHalf = std::tan(glm::radians(25.0f)) * 960.0f / 540.0f;
  // In the camera's own space x / z is the tangent of the sideways angle. The 50 degree field of
  // view is vertical, so the expected value is tan(25°) * 960 / 540, about 0.829.
  const glm::vec3 local = glm::inverse(camera->GetTransform().Rotation()) * ray.direction;
  EXPECT_NEAR(local.x / local.z, tanHalf, 1e-4f);
}

TEST_F(CameraTest, MainIsAnEnabledFlaggedCameraOfAnActiveObject) {
  auto& other = engine.Create("Other");
  other.AddComponent<engine::Camera>();  // not flagged
  EXPECT_EQ(engine::Camera::Main(*engine), camera);

  camera->Owner().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(*engine), nullptr);
  camera->Owner().SetActive(true);
  // Switching off the component alone is enough, even on an active object.
  camera->SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(*engine), nullptr);
  camera->SetEnabled(true);
  EXPECT_EQ(engine::Camera::Main(*engine), camera);

  auto& spare = engine.Create("Spare");
  auto& second = spare.AddComponent<engine::Camera>();
  second.isMain = true;
  // No frame runs between this and the check, so a destroyed camera must stop being the main one
  // at once. The old pointer is not used again.
  engine::Destroy(camera->Owner());
  EXPECT_EQ(engine::Camera::Main(*engine), &second);
}

}  // namespace
