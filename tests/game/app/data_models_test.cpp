// The saved progress as the rest of the game sees it: published values, coins, saves.
#include <gtest/gtest.h>

#include <memory>

#include "app/data_models_entity.h"
#include "tests/support/headless_engine.h"

namespace {

// Holds the values the entity shares with the rest of the game. Building is a step of its own
// because the saved record is read at that point: a test stores its text in the prefs first and
// then calls Build().
class DataModelsTest : public ::testing::Test {
 protected:
  void Build() {
    entity_ = std::make_shared<evac::DataModelsEntity>(
        evac::DataModelsEntity::ctx{.playerData = playerData_,
                                    ._levelIndex = levelIndex_,
                                    .levelCounter = levelCounter_,
                                    .saveGame = saveGame_,
                                    .shopCurrencyAmount = coins_});
  }
  ~DataModelsTest() override {
    // The test below has already disposed the entity by then, so Dispose() must bear a second
    // call. The check covers a test that built nothing.
    if (entity_) entity_->Dispose();
  }
  engine::Prefs& Prefs() { return engine_->GetPrefs(); }

  // Declared first and so destroyed last: the entity and the values go while the engine and its
  // prefs still exist.
  evac::test::HeadlessEngine engine_;
  std::shared_ptr<evac::ObservableValue<std::shared_ptr<const evac::PlayerData>>> playerData_ =
      std::make_shared<evac::ObservableValue<std::shared_ptr<const evac::PlayerData>>>();
  std::shared_ptr<evac::ObservableValue<int>> levelIndex_ =
      std::make_shared<evac::ObservableValue<int>>(0);
  std::shared_ptr<evac::ObservableValue<int>> levelCounter_ =
      std::make_shared<evac::ObservableValue<int>>(0);
  std::shared_ptr<evac::ReactiveTrigger> saveGame_ = std::make_shared<evac::ReactiveTrigger>();
  std::shared_ptr<evac::ObservableValue<int>> coins_ =
      std::make_shared<evac::ObservableValue<int>>(0);
  std::shared_ptr<evac::DataModelsEntity> entity_;
};

TEST_F(DataModelsTest, TheRecordIsReadOnceAndEverySaveWritesTheCurrentValues) {
  Prefs().SetString(
      "saved",
      R"({"level":4,"levelCounter":7,"coins":30,"forwardLevel":1,"upwardLevel":2,"coinsLevel":3})");
  Build();
  EXPECT_EQ(levelIndex_->Value(), 4);
  EXPECT_EQ(levelCounter_->Value(), 7);
  EXPECT_EQ(coins_->Value(), 30);
  ASSERT_TRUE(playerData_->Value());
  EXPECT_EQ(playerData_->Value()->forwardLevel, 1);

  int records = 0;
  // Subscribing delivers the current record at once, which makes 1. The two level values publish
  // nothing by themselves; the coins make it 2 and the save 3.
  auto handle = playerData_->Subscribe([&](const auto&) { ++records; });
  Prefs().SetString("saved", R"({"level":0})");  // read once: later changes are not read back
  levelIndex_->SetValue(5);
  levelCounter_->SetValue(8);
  coins_->SetValue(120);
  saveGame_->Notify();
  // The level, counter and coins come from the live values, while 1, 2 and 3 are carried over from
  // the record read at the start.
  EXPECT_EQ(
      Prefs().GetString("saved"),
      R"({"level":5,"levelCounter":8,"coins":120,"forwardLevel":1,"upwardLevel":2,"coinsLevel":3})");
  EXPECT_EQ(records, 3) << "the first delivery, the coins, the save: each a new record";
  EXPECT_EQ(playerData_->Value()->level, 5);

  entity_->Dispose();
  saveGame_->Notify();
  EXPECT_EQ(
      Prefs().GetString("saved"),
      R"({"level":5,"levelCounter":8,"coins":120,"forwardLevel":1,"upwardLevel":2,"coinsLevel":3})")
      << "disposed, it saves nothing";
}

}  // namespace
