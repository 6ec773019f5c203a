#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/aim_object.h"
#include "app/cnavas_text_object.h"
#include "app/finisher.h"
#include "app/game_enums.h"
#include "app/party_starter.h"
#include "app/player_data.h"
#include "app/shootable.h"
#include "app/touchble.h"
#include "engine/scene/scene_object.h"
#include "tests/support/headless_engine.h"

namespace {

using evac::DamageType;
using evac::ElevtorType;
using evac::GameState;
using evac::RunnerType;
using evac::StartState;

// Checks one value three ways: its number, its name, and the way back from the name to the value.
// The name is added to the messages because the lines reported are the same for every caller.
template <class E>
void ExpectNamed(E value, int32_t number, const std::string& name) {
  EXPECT_EQ(static_cast<int32_t>(value), number) << name;
  EXPECT_EQ(evac::ToString(value), name);
  EXPECT_EQ(evac::FromString<E>(name), value) << name;
}

TEST(GameEnumsTest, NumbersAndNamesAreStable) {
  ExpectNamed(GameState::NONE, 0, "NONE");
  ExpectNamed(GameState::START, 1, "START");
  ExpectNamed(GameState::PLAY, 2, "PLAY");
  ExpectNamed(GameState::FINISH, 3, "FINISH");
  ExpectNamed(GameState::GAMEOVER, 4, "GAMEOVER");
  ExpectNamed(GameState::JUMPTOHELICOPTER, 5, "JUMPTOHELICOPTER");
  ExpectNamed(RunnerType::man, 0, "man");
  ExpectNamed(RunnerType::zombie, 1, "zombie");
  ExpectNamed(StartState::rinning, 0, "rinning");
  ExpectNamed(StartState::waiting, 1, "waiting");
  ExpectNamed(ElevtorType::red, 0, "red");
  ExpectNamed(ElevtorType::blue, 1, "blue");
  ExpectNamed(DamageType::bullet, 0, "bullet");
  ExpectNamed(DamageType::explosion, 1, "explosion");
  ExpectNamed(DamageType::wreckingBall, 2, "wreckingBall");
  // Checked while compiling: these enums take four bytes, the size of the int32_t they are
  // compared as above.
  static_assert(sizeof(GameState) == 4 && sizeof(DamageType) == 4);
}

TEST(GameEnumsTest, UnknownNamesAndNumbersAreNotTakenForValues) {
  EXPECT_EQ(evac::FromString<GameState>("play"), std::nullopt) << "names are case-sensitive";
  // The value is spelled rinning, and text has to match that spelling exactly; the usual word
  // gives no value at all.
  EXPECT_EQ(evac::FromString<StartState>("running"), std::nullopt);
  EXPECT_EQ(evac::FromString<DamageType>(""), std::nullopt);
  // A number without a name is written out as its digits, so it stays visible in text instead of
  // throwing or borrowing another name.
  EXPECT_EQ(evac::ToString(static_cast<GameState>(9)), "9");
}

TEST(RecordsTest, NewRecordsStartEmpty) {
  // A record made without arguments equals one with six zeros, so none of the fields is left
  // unset.
  EXPECT_EQ(evac::PlayerData{}, (evac::PlayerData{0, 0, 0, 0, 0, 0}));
  const evac::CnavasTextObject text(glm::vec3(1, 2, 3), "+1");
  EXPECT_EQ(text.position, glm::vec3(1, 2, 3));
  EXPECT_EQ(text.str, "+1");
}

// A runner-like component implementing every contract, as the runner view does.
class FakeRunner final : public engine::Component,
                         public evac::ITouchble,
                         public evac::Finisher,
                         public evac::IPartyStarter,
                         public evac::IShootable {
 public:
  bool isWaiting() const override { return waiting_; }
  void isWaiting(bool value) override { waiting_ = value; }
  // Keeps the latest toucher and nothing else, so a test can see who was passed in.
  void Touch(engine::Ref<ITouchble> t) override { touchedBy = t; }
  float distanceFromStart() const override { return fromStart_; }
  void distanceFromStart(float value) override { fromStart_ = value; }
  float distanceToFinish() const override { return toFinish_; }
  void distanceToFinish(float value) override { toFinish_ = value; }
  // Both the component and the interface have a GetTransform(), and this one answers for the
  // interface. The call must name engine::Component, or the function would call itself without
  // end.
  engine::Transform& GetTransform() const override { return engine::Component::GetTransform(); }
  bool zombie() const override { return zombie_; }
  void zombie(bool value) override { zombie_ = value; }
  void Eat() override { ++eaten; }
  bool canFinish() const override { return canFinish_; }
  void canFinish(bool value) override { canFinish_ = value; }
  bool canTrigger() const override { return canTrigger_; }
  void canTrigger(bool value) override { canTrigger_ = value; }
  // Accepts a shot of any damage type; the test needs the interface to be found, not a reaction.
  bool TakeShoot(evac::DamageType) override { return true; }

  engine::Ref<ITouchble> touchedBy;
  int eaten = 0;

 private:
  bool waiting_ = false, zombie_ = false, canFinish_ = false, canTrigger_ = false;
  float fromStart_ = 0, toFinish_ = 0;
};

TEST(ContractsTest, AComponentIsFoundByEachContractAndReportsItsOwnTransform) {
  evac::test::HeadlessEngine engine;
  auto& zombieObject = engine.Create("zombie");
  auto& civilianObject = engine.Create("civilian");
  zombieObject.AddComponent<FakeRunner>().zombie(true);
  auto& civilian = civilianObject.AddComponent<FakeRunner>();

  // Looked up by the interface, not by FakeRunner, the way code that knows just the contract would
  // do it.
  auto zombie = zombieObject.FindComponent<evac::ITouchble>();
  auto touchble = civilianObject.FindComponent<evac::ITouchble>();
  ASSERT_TRUE(zombie && touchble);
  touchble->Touch(zombie);
  EXPECT_TRUE(civilian.touchedBy == zombie);
  // The transform is reached once through the interface and once through the component, and both
  // must be the one that belongs to the object.
  EXPECT_EQ(&touchble->GetTransform(), &civilianObject.GetTransform());
  EXPECT_EQ(&civilian.GetTransform(), &civilianObject.GetTransform());

  ASSERT_TRUE(civilianObject.FindComponent<evac::Finisher>());
  // Set through one interface and read through the component, which shows that both are the same
  // instance.
  civilianObject.FindComponent<evac::Finisher>()->canFinish(true);
  EXPECT_TRUE(civilian.canFinish());
  EXPECT_TRUE(civilianObject.FindComponent<evac::IShootable>());
  EXPECT_TRUE(civilianObject.FindComponent<evac::IPartyStarter>());

  const evac::AimObject aim(engine::Ref<engine::Transform>(&zombieObject.GetTransform()), 3);
  EXPECT_EQ(aim.transform.TryGet(), &zombieObject.GetTransform());
  // No frame runs between this call and the check, so the reference must read as gone at once.
  engine::Destroy(zombieObject);
  EXPECT_FALSE(aim.transform) << "the aim's transform reads gone with its object";
}

}  // namespace
