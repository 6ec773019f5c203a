/*
 * Builds small scenes of colliders, steps the engine and compares the contact and trigger
 * callbacks that were delivered with an expected list. Logged objects write into one shared list,
 * which is emptied each time it is read, so every check covers just the events since the previous
 * one. Objects are moved by setting their transforms, and a frame must run before the new position
 * can produce a callback. The last tests leave the fixture behind: one replays a scene in two
 * separate engines, the other drives the pair bookkeeping directly without a world.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/bullet/contact_tracker.h"
#include "tests/engine/physics/physics_fixture.h"

using engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace evac::test {
namespace {

using ContactTest = PhysicsTest;

void MoveTo(SceneObject& object, glm::vec3 position) {
  object.GetTransform().SetPosition(position);
}

// The capsules have radius 0.4, so they touch when their axes are less than 0.8 apart. B's walk
// goes well past that and then rests for 20 frames, yet each side may be told just once.
TEST_F(ContactTest, KinematicCapsulesTouchOnceAndAgainOnlyAfterSeparating) {
  SceneObject& a = KinematicCapsule("A", {0, 0, 0});
  SceneObject& b = KinematicCapsule("B", {3, 0, 0});
  Log(a);
  Log(b);
  engine_.RunFrames(3);
  EXPECT_THAT(TakeLines(), IsEmpty());

  // B walks into A and stays there.
  for (float x = 3.0f; x > 0.5f; x -= 0.1f) {
    MoveTo(b, {x, 0, 0});
    engine_.RunFrames(1);
  }
  engine_.RunFrames(20);
  EXPECT_THAT(TakeLines(), UnorderedElementsAre("A contact:B", "B contact:A"));

  // The frames spent apart end the pair. Without them the jump back to 0.5 would be the same
  // contact going on, and nothing would be told.
  MoveTo(b, {3, 0, 0});
  engine_.RunFrames(3);
  EXPECT_THAT(TakeLines(), IsEmpty());

  MoveTo(b, {0.5f, 0, 0});
  engine_.RunFrames(3);
  EXPECT_THAT(TakeLines(), UnorderedElementsAre("A contact:B", "B contact:A"));
}

// The volume reaches from z = -0.5 to 0.5 and the runner has radius 0.4, so they overlap from
// about -0.9 to 0.9. At 0.06 a frame that is some 30 frames of overlap for a single event on each
// side.
TEST_F(ContactTest, ARunnerEntersATriggerOnceAndBothSidesAreTold) {
  SceneObject& trigger = Box("Trigger", {0, 1, 0}, {4, 2, 1}, true);
  SceneObject& runner = KinematicCapsule("Runner", {0, 0, -5});
  Log(trigger);
  Log(runner);
  for (float z = -5.0f; z <= 5.0f; z += 0.06f) {
    MoveTo(runner, {0, 0, z});
    engine_.RunFrames(1);
  }
  EXPECT_THAT(TakeLines(),
              UnorderedElementsAre("Trigger trigger:Runner", "Runner trigger:Trigger"));
}

// A crowd on the street: kinematic bodies and solid static colliders cannot move one another and
// tell no contact, while triggers still see kinematic bodies and dynamic bodies still land.
TEST_F(ContactTest, KinematicBodiesPassSolidStaticsUntoldButTriggersAndDynamicBodiesAreTold) {
  // The top lies at y = 0, exactly where the runner's feet are, so a kinematic body rests on a
  // static one for the whole walk without a line in the log.
  SceneObject& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& wall = Box("Wall", {1, 1, 0}, {1, 2, 1});
  SceneObject& zone = Box("Zone", {-3, 1, 0}, {1, 2, 1}, true);
  SceneObject& runner = KinematicCapsule("Runner", {0, 0, 0});
  // Falls 1.5 units before its underside meets the ground, far from the runner's path along x.
  SceneObject& ball = Sphere("Ball", {5, 2, 0}, 0.5f);
  ball.AddComponent<engine::Rigidbody>();
  for (SceneObject* object : {&ground, &wall, &zone, &runner, &ball}) Log(*object);

  for (float x = 0.0f; x > -3.2f; x -= 0.05f) {  // from inside the wall into the zone
    MoveTo(runner, {x, 0, 0});
    engine_.RunFrames(1);
  }
  engine_.RunFrames(60);
  EXPECT_THAT(TakeLines(), UnorderedElementsAre("Zone trigger:Runner", "Runner trigger:Zone",
                                                "Ground contact:Ball", "Ball contact:Ground"));
}

TEST_F(ContactTest, IgnoredLayerPairsNeverTouch) {
  engine::PhysicsSettings settings;
  settings.layerNames[8] = "Zombie";
  settings.layerNames[9] = "Civilian";
  // Layer 8 no longer collides with itself, while the pair 8 and 9 keeps its default. Z1 and Z2
  // stand 0.7 apart, under the 0.8 at which their capsules would touch.
  settings.SetCollides(8, 8, false);
  Physics().Configure(settings);

  SceneObject& z1 = KinematicCapsule("Z1", {0, 0, 0});
  SceneObject& z2 = KinematicCapsule("Z2", {0.7f, 0, 0});
  SceneObject& civilian = KinematicCapsule("C", {10, 0, 0});
  z1.SetLayer(8);
  z2.SetLayer(8);
  civilian.SetLayer(9);
  // Z2 needs no log: a contact between the two would show up as a line from Z1.
  Log(z1);
  Log(civilian);
  engine_.RunFrames(3);
  EXPECT_THAT(TakeLines(), IsEmpty());

  // A layer set at run time counts from the next step.
  MoveTo(civilian, {-0.5f, 0, 0});
  engine_.RunFrames(2);
  EXPECT_THAT(TakeLines(), UnorderedElementsAre("Z1 contact:C", "C contact:Z1"));
}

// The contact goes to the object holding the collider and to the one holding the body. The other
// side hears the body's name, Ball, and not Shell. Far belongs to the same body but must stay
// silent, as its own collider touches nothing.
TEST_F(ContactTest, AColliderOnAChildTellsItsOwnObjectAndTheBodysObject) {
  SceneObject& ball = Object("Ball", {0, 0, 0});
  ball.AddComponent<engine::Rigidbody>().SetKinematic(true);
  SceneObject& shell = Object("Shell", {0, 1, 0}, &ball.GetTransform());
  shell.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
  SceneObject& far = Object("Far", {0, 10, 0}, &ball.GetTransform());  // a second part, untouched
  far.AddComponent<engine::BoxCollider>();
  SceneObject& runner = KinematicCapsule("Runner", {0.6f, 0, 0});
  Log(ball);
  Log(shell);
  Log(far);
  Log(runner);
  engine_.RunFrames(2);
  EXPECT_THAT(TakeLines(), UnorderedElementsAre("Shell contact:Runner", "Ball contact:Runner",
                                                "Runner contact:Ball"));
}

// Destroys the other side and switches its own collider off in its callback.
class Destroyer : public engine::Component {
 public:
  explicit Destroyer(std::vector<std::string>* lines) : lines_(lines) {}
  void OnContactBegin(const engine::Collision& collision) override {
    // The name is read before Destroy, while the object is still certain to be there.
    lines_->push_back("destroy " + collision.object->Name());
    engine::Destroy(collision.object);
    // Expects a capsule collider on its own object; the pointer is not checked.
    Owner().FindComponent<engine::CapsuleCollider>()->SetEnabled(false);
  }

 private:
  // Not owned: points to the fixture's list, so these lines and those of the logs keep their
  // common order.
  std::vector<std::string>* lines_;
};

// All three capsules overlap, B and C too at 0.6 apart, so the step has three pairs to deliver.
// A's first callback removes two of the three bodies while that delivery is under way.
TEST_F(ContactTest, CallbacksMayDestroyAndSwitchOffWhatTheyTouch) {
  SceneObject& a = KinematicCapsule("A", {0, 0, 0});
  SceneObject& b = KinematicCapsule("B", {0.3f, 0, 0});
  SceneObject& c = KinematicCapsule("C", {-0.3f, 0, 0});
  a.AddComponent<Destroyer>(&lines_);
  Log(b);
  Log(c);
  engine_.RunFrames(1);

  // A met B first (its oldest pair), destroyed it and left the world: the contacts of that step
  // that involve B or A are not delivered any more. C touches neither now.
  EXPECT_THAT(TakeLines(), ElementsAre("destroy B"));
  engine_.RunFrames(3);
  EXPECT_THAT(TakeLines(), IsEmpty());
  // The ray goes down at x = 0.3, inside the reach of both A (up to 0.4) and B (-0.1 to 0.7). C
  // ends at x = 0.1, so it cannot be what is hit.
  EXPECT_FALSE(Physics().Raycast({0.3f, 5, 0}, {0, -1, 0}, 10.0f));  // neither A nor B is there
}

class Thrower : public engine::Component {
 public:
  void OnContactBegin(const engine::Collision&) override { throw std::runtime_error("boom"); }
};

TEST_F(ContactTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
  SceneObject& a = KinematicCapsule("A", {0, 0, 0});
  SceneObject& b = KinematicCapsule("B", {0.5f, 0, 0});
  // Added ahead of A's log, so the exception must not keep the other component on the same object
  // from being called. One throw has to leave exactly one error.
  a.AddComponent<Thrower>();
  Log(a);
  Log(b);
  engine_.RunFrames(1);
  EXPECT_THAT(TakeLines(), UnorderedElementsAre("A contact:B", "B contact:A"));
  EXPECT_EQ(engine_->GetLog().Count(engine::LogLevel::Error), 1u);
}

TEST_F(ContactTest, AReleasedBallFallsRollsAndHitsAKinematicCapsule) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& ball = Sphere("Ball", {0, 3, 0}, 0.5f);
  auto& body = ball.AddComponent<engine::Rigidbody>();
  body.SetKinematic(true);
  SceneObject& capsule = KinematicCapsule("Capsule", {0, 0.05f, -4});  // clear of the ground
  Log(capsule);
  Log(ball);

  // Hanging: kinematic bodies ignore gravity.
  engine_.RunFrames(30);
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 3.0f);

  body.SetKinematic(false);
  body.AddVelocityChange({0, -3, 0});
  // A spin of -5.5 about x moves the ball's underside towards +z at 2.75 units a second, so
  // friction on the ground drives the ball towards -z, where the capsule stands.
  body.AddAngularVelocityChange({-5.5f, 0, 0});
  EXPECT_FLOAT_EQ(body.Velocity().y, -3.0f);
  auto hitCapsule = [&] {
    // Looks at the list without emptying it, since the full set of lines is checked after the
    // loop.
    return testing::Value(lines_, testing::Contains("Capsule contact:Ball"));
  };
  // Ends at the hit or after 600 frames, so a ball that never arrives fails the checks below
  // instead of hanging the test.
  for (int frame = 0; frame < 600 && !hitCapsule(); ++frame) engine_.RunFrames(1);

  // A superset, because the ball may bounce and touch the ground more than once.
  EXPECT_THAT(TakeLines(), testing::IsSupersetOf({"Ball contact:Ground", "Capsule contact:Ball",
                                                  "Ball contact:Capsule"}));
  // Ball and capsule meet with the ball's centre near z = -4 + 0.4 + 0.5 = -3.1.
  EXPECT_LT(ball.GetTransform().Position().z, -2.5f);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

// The body sits on the crate and the collider on its child. The fall has to move the crate's own
// transform from y = 2 to 0, with the part carried along 0.5 above it.
TEST_F(ContactTest, ADynamicBodyWithAChildColliderMovesItsObject) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& crate = Object("Crate", {0, 2, 0});
  SceneObject& part = Object("Part", {0, 0.5f, 0}, &crate.GetTransform());
  part.AddComponent<engine::BoxCollider>();
  crate.AddComponent<engine::Rigidbody>().SetMass(2.0f);
  engine_.RunFrames(120);
  // Resting on the ground with the child box's bottom at y = 0.
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.0f, 0.05f);
  EXPECT_NEAR(part.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(ContactTest, SlowMotionSlowsBodies) {
  // High up and with nothing below, so the ball is in free fall in both measurements.
  SceneObject& ball = Sphere("Ball", {0, 100, 0}, 0.5f);
  auto& body = ball.AddComponent<engine::Rigidbody>();
  engine_.RunFrames(30);
  const float normal = -body.Velocity().y;

  // Starts the second half second from rest, so both speeds come from the same number of frames.
  // Expected are about 4.9 units a second at normal speed and 1.7 at scale 0.35.
  body.SetVelocity({0, 0, 0});
  engine_->GetTime().timeScale = 0.35f;
  engine_.RunFrames(30);
  const float slow = -body.Velocity().y;

  EXPECT_NEAR(normal, 9.81f * 0.5f, 0.2f);
  EXPECT_NEAR(slow / normal, 0.35f, 0.03f);
}

// Runs one small scene and reports where its ball ends.
glm::vec3 RollBall() {
  // A new engine for each call, so nothing carries over from one run to the next.
  HeadlessEngine engine;
  auto& ground = engine.Create("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
  for (int i = 0; i < 5; ++i) {
    auto& pin = engine.Create("Pin");
    // The pins alternate between x = 0 and 0.3 in a line along the ball's path, one unit apart.
    pin.GetTransform().SetPosition(
        {0.3f * static_cast<float>(i % 2), 0.5f, -2.0f - static_cast<float>(i)});
    pin.AddComponent<engine::CapsuleCollider>();
    pin.AddComponent<engine::Rigidbody>();
  }
  auto& ball = engine.Create("Ball");
  ball.GetTransform().SetPosition({0, 2, 0});
  ball.AddComponent<engine::SphereCollider>();
  auto& body = ball.AddComponent<engine::Rigidbody>();
  body.AddVelocityChange({0.1f, 0, -6});
  engine.RunFrames(240);
  return ball.GetTransform().Position();
}

TEST(PhysicsDeterminism, TheSameScenePlaysTheSameTwice) {
  const glm::vec3 first = RollBall();
  const glm::vec3 second = RollBall();
  // Compared without a tolerance, since any drift between the runs counts as a failure.
  EXPECT_EQ(first, second);
  EXPECT_GT(glm::length(first - glm::vec3(0, 2, 0)), 1.0f);  // it did move
}

// Each Update takes the full set of pairs touching now and returns those that begin. Leaving a
// pair out means it has separated.
TEST(ContactTrackerTest, APairBeginsAtMostOncePerFrameAndAgainAfterSeparating) {
  engine::ContactTracker tracker;
  const auto ab = engine::MakePairKey(2, 1);
  const auto ac = engine::MakePairKey(1, 3);

  tracker.BeginFrame();
  EXPECT_THAT(tracker.Update({ab, ab}), ElementsAre(ab));
  EXPECT_THAT(tracker.Update({}), IsEmpty());              // separated within the frame
  EXPECT_THAT(tracker.Update({ab, ac}), ElementsAre(ac));  // ab began this frame already

  tracker.BeginFrame();
  // Both pairs were in the last update of the previous frame, so a new frame alone does not begin
  // them again.
  EXPECT_THAT(tracker.Update({ab, ac}), IsEmpty());  // still touching
  // Leaves out ab, which lets it begin once more in the next frame; ac goes on touching and stays
  // quiet.
  EXPECT_THAT(tracker.Update({ac}), IsEmpty());
  tracker.BeginFrame();
  EXPECT_THAT(tracker.Update({ab, ac}), ElementsAre(ab));

  // Drops the pairs that involve id 3. So ac is told as new in the next update although it was
  // never reported apart, while ab, untouched by this, is not.
  tracker.Forget(3);  // left the world while touching
  tracker.BeginFrame();
  EXPECT_THAT(tracker.Update({ab, ac}), ElementsAre(ac));
}

}  // namespace
}  // namespace evac::test
