/*
 * Covers templates from document to live copy. The content system builds each template once as an
 * inert tree in the asset scene; Instantiate copies such a tree into the active scene, redirects
 * references inside the tree to the copy and leaves references to templates as they are. The tests
 * get the original through TemplateRoot or TemplateComponent, copy it and compare addresses, so a
 * reference that still points into the template is caught.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/instantiate.h"
#include "engine/scene/scene.h"
#include "tests/engine/content/content_fixture.h"

using engine::Ref;
using engine::SceneObject;
using engine::Transform;

namespace evac::test {
namespace {

// A figure with a hand of its own; a runner with two bodies and a seated figure (a nested
// template whose speed it overrides).
class TemplateTest : public ContentTest {
 protected:
  void SetUp() override {
    // Paths start at the root of the template that holds them, so "Arm/Hand" keeps working
    // wherever a Figure is nested.
    Write("Templates/Figure.json", R"({
      "components": [{"type": "Mover", "speed": 2, "hand": "Arm/Hand"}],
      "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]
    })");
    // The Mover entry on Rider doesn't add a second component: it changes the one from Figure,
    // raising the speed from 2 to 5 and leaving the hand as it was.
    Write("Templates/Runner.json", R"({
      "name": "Runner",
      "layer": 3,
      "transform": {"position": [0, 0, 5], "rotation": [0, 90, 0], "scale": 2},
      "components": [{
        "type": "Skins",
        "skin": ["Bodies/Zombie", "Bodies/Civilian"],
        "rider": "Seat/Rider",
        "riderMover": "Seat/Rider",
        "anyMover": "Seat/Rider",
        "figure": {"template": "Figure"},
        "tint": "#ff000080"
      }],
      "children": [
        {"name": "Bodies", "children": [{"name": "Zombie", "active": false}, {"name": "Civilian"}]},
        {"name": "Seat", "children": [
          {"template": "Figure", "name": "Rider", "transform": {"position": [0, 1, 0]},
           "components": [{"type": "Mover", "speed": 5, "kind": "zombie"}]}
        ]}
      ]
    })");
  }
};

TEST_F(TemplateTest, EachCopyRefersIntoItsOwnTreeAndNeverIntoTheTemplate) {
  auto& content = Open();
  Ref<Skins> original = content.TemplateComponent<Skins>("Runner");
  SceneObject& templateRoot = original->Owner();

  // Two copies are needed: with one, references shared between copies would go unnoticed.
  Ref<Skins> first = engine::Instantiate(original, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
  Ref<Skins> second = engine::Instantiate(original, glm::vec3(2, 0, 0), glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(first && second);
  ASSERT_NE(&first->Owner(), &second->Owner());

  for (const Ref<Skins>& copy : {first, second}) {
    SceneObject& root = copy->Owner();
    EXPECT_FALSE(root.GetScene().IsAsset());
    ASSERT_EQ(copy->skin.size(), 2u);
    EXPECT_EQ(&*copy->skin[0], &root.GetTransform().Find("Bodies/Zombie")->Owner());
    EXPECT_EQ(&*copy->skin[1], &root.GetTransform().Find("Bodies/Civilian")->Owner());
    EXPECT_EQ(&*copy->rider, root.GetTransform().Find("Seat/Rider"));
    // The addresses above already fix the targets; this also rules out that any body lies in the
    // template's own tree.
    for (const auto& body : copy->skin) EXPECT_FALSE(IsWithin(*body, templateRoot));

    // The nested figure: its own path resolved inside that figure, the runner's override applied.
    Mover& rider = *copy->riderMover;
    EXPECT_TRUE(IsWithin(rider.Owner(), root));
    EXPECT_EQ(&*rider.hand, copy->rider->Find("Arm/Hand"));
    EXPECT_FLOAT_EQ(rider.speed, 5.0f);
    EXPECT_EQ(rider.kind, Kind::zombie);
    EXPECT_FLOAT_EQ(copy->anyMover->Speed(), 5.0f) << "an interface reference finds the component";

    // A template reference is the template's inert root, the same for every copy.
    EXPECT_EQ(copy->figure, content.TemplateRoot("Figure"));
    EXPECT_TRUE(copy->figure->GetScene().IsAsset());
  }
  // Each copy has bodies and a rider of its own.
  EXPECT_NE(first->skin[0], second->skin[0]);
  EXPECT_NE(first->riderMover, second->riderMover);
}

TEST_F(TemplateTest, TemplateTreeIsInertAndKeepsItsDocumentValues) {
  auto& content = Open();
  Ref<Skins> original = content.TemplateComponent<Skins>("Runner");
  SceneObject& root = original->Owner();
  EXPECT_TRUE(root.GetScene().IsAsset());
  EXPECT_EQ(root.Layer(), 3);
  EXPECT_EQ(root.GetTransform().LocalPosition(), glm::vec3(0, 0, 5));
  EXPECT_EQ(root.GetTransform().LocalScale(), glm::vec3(2));
  EXPECT_NEAR(glm::length(root.GetTransform().Forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f)
      << "Euler [0, 90, 0] turns forward (+Z) to the right (+X)";
  EXPECT_FALSE(root.GetTransform().Find("Bodies/Zombie")->Owner().ActiveSelf());
  // The last pair of hex digits is the alpha: 80 is 128, or about 0.502.
  EXPECT_EQ(original->tint, glm::vec4(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(&*original->skin[0], &root.GetTransform().Find("Bodies/Zombie")->Owner());

  // Frames have to pass, or a hook that was merely late would be missed.
  engine_.RunFrames(3);
  EXPECT_EQ(original->creates, 0) << "no hook runs on a template";
}

TEST_F(TemplateTest, OnCreateRunsOnceTheCopyIsPlacedAndItsReferencesExist) {
  auto& content = Open();
  Ref<Skins> copy =
      engine::Instantiate(content.TemplateComponent<Skins>("Runner"), glm::vec3(4, 0, 7),
                          glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  EXPECT_EQ(copy->creates, 1);
  EXPECT_EQ(copy->skinSeenAtCreate, 2u);
  // The position is taken down inside OnCreate. Had the hook run before the placement, it would
  // have seen the template's (0, 0, 5).
  EXPECT_EQ(copy->positionSeenAtCreate, glm::vec3(4, 0, 7));
  // The given rotation replaces the template's 90° yaw: 180° alone takes +Z to -Z, while both
  // together would make 270° and point to -X.
  EXPECT_NEAR(glm::length(copy->GetTransform().Forward() - glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
  EXPECT_EQ(copy->GetTransform().LocalScale(), glm::vec3(2)) << "the template's scale stays";
  EXPECT_EQ(copy->Owner().Layer(), 3);
  EXPECT_EQ(copy->Owner().Parent(), nullptr);
  EXPECT_EQ(&copy->Owner().GetScene(), &engine_->ActiveScene());
}

TEST_F(TemplateTest, InstantiateReturnsTheKindOfReferenceItWasGiven) {
  auto& content = Open();
  SceneObject& parent = engine_.Create("Parent");
  // The parent is moved off the origin so that local and world positions differ in the checks
  // below.
  parent.GetTransform().SetPosition(glm::vec3(10, 0, 0));
  Ref<SceneObject> figure = content.TemplateRoot("Figure");

  // Without a placement, the template's local placement under the parent.
  Ref<Transform> runner = engine::Instantiate(
      Ref<Transform>(&content.TemplateRoot("Runner")->GetTransform()), &parent.GetTransform());
  EXPECT_EQ(runner->Parent(), &parent.GetTransform());
  // The template's local (0, 0, 5) is added to the parent's (10, 0, 0).
  EXPECT_EQ(runner->Position(), glm::vec3(10, 0, 5));

  Ref<SceneObject> object = engine::Instantiate(figure, glm::vec3(0, 0, 3), glm::quat(1, 0, 0, 0),
                                                &parent.GetTransform());
  EXPECT_EQ(object->Name(), "Figure");
  // Under a parent at x = 10 the copy must have got the local position (-10, 0, 3); treating the
  // argument as local would give (10, 0, 3).
  EXPECT_EQ(object->GetTransform().Position(), glm::vec3(0, 0, 3))
      << "the position is a world position";

  Ref<IMovable> movable =
      engine::Instantiate(figure->FindComponent<IMovable>(), glm::vec3(0), glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(movable);
  EXPECT_FLOAT_EQ(movable->Speed(), 2.0f);
  // IMovable isn't a Component and has no owner, so the cast goes back to Mover to reach the
  // object and show that it is the live copy.
  EXPECT_FALSE(dynamic_cast<Mover&>(*movable).Owner().GetScene().IsAsset());
}

TEST_F(TemplateTest, OnlyTemplateRootsCanBeInstantiated) {
  auto& content = Open();
  SceneObject& live = engine_.Create("Live");
  // A live object can't serve as a template, nor can an object below a template's root, as the
  // next case shows.
  EXPECT_THROW(engine::Instantiate(Ref<SceneObject>(&live)), std::invalid_argument);
  Ref<SceneObject> runner = content.TemplateRoot("Runner");
  Ref<SceneObject> bodies(&runner->GetTransform().Find("Bodies")->Owner());
  EXPECT_THROW(engine::Instantiate(bodies), std::invalid_argument);
  EXPECT_THROW(engine::Instantiate(runner, &bodies->GetTransform()), std::invalid_argument)
      << "a copy cannot go under a template object";
  // An empty reference is reported as a destroyed object, not as a bad argument.
  EXPECT_THROW(engine::Instantiate(Ref<SceneObject>()), engine::DestroyedObjectError);
}

TEST_F(TemplateTest, TemplateMayReferToItself) {
  // The reference has to be resolved while Spawner itself is still being built. It only points at
  // the template and nests no copy of it, so there is no endless recursion.
  Write("Templates/Spawner.json",
        R"({"components": [{"type": "Skins", "figure": {"template": "Spawner"}}]})");
  auto& content = Open();
  Ref<Skins> original = content.TemplateComponent<Skins>("Spawner");
  EXPECT_EQ(original->figure, Ref<SceneObject>(&original->Owner()));
  Ref<Skins> copy = engine::Instantiate(original);
  EXPECT_EQ(copy->figure, Ref<SceneObject>(&original->Owner()))
      << "a template reference stays the template";
}

TEST_F(TemplateTest, AnOverrideChangesSomeFieldsOfAComponentWithRequiredOnes) {
  // party is a required field, but the entry for Late may omit it, because the component it
  // changes already has the value 2. Only delay moves, from 1 to 3.
  Write("Templates/Guest.json", R"({"components": [{"type": "Member", "party": 2, "delay": 1}]})");
  Write("Templates/Party.json", R"({"children": [
    {"template": "Guest", "name": "Late", "components": [{"type": "Member", "delay": 3}]}
  ]})");
  auto& content = Open();
  Ref<SceneObject> copy = engine::Instantiate(content.TemplateRoot("Party"));
  Ref<Member> late = copy->GetTransform().Find("Late")->Owner().FindComponent<Member>();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->party, 2) << "kept from the template";
  EXPECT_FLOAT_EQ(late->delay, 3.0f);
}

TEST_F(TemplateTest, LoadAllTemplatesBuildsEveryTemplateOnce) {
  auto& content = Open();
  content.LoadAllTemplates();
  Ref<SceneObject> runner = content.TemplateRoot("Runner");
  EXPECT_TRUE(content.IsTemplateRoot(*runner));
  // The second call finds both templates built and must neither replace them nor add more, so
  // references taken before it stay valid.
  content.LoadAllTemplates();
  EXPECT_EQ(content.TemplateRoot("Runner"), runner);
  // The two are Figure and Runner. Runner also nests a Figure, but that one hangs below Seat and
  // isn't a root.
  EXPECT_EQ(engine_->Assets().Roots().size(), 2u);
}

}  // namespace
}  // namespace evac::test
