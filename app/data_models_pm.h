#pragma once
// Reads the player's progress from the stored setting "saved" once, publishes the level index,
// level counter and coins, keeps playerData in step with them, and writes the record back at
// every saveGame.
//
// A stored value that is no readable record does not stop the game: it starts as on a first
// start, the unreadable text is kept under "saved.bad" (or "saved.bad.1", "saved.bad.2", ... when
// older unreadable texts are kept already, so that none is lost) and a warning names the key.

#include <memory>
#include <string>

#include "app/player_data.h"
#include "core/base_disposable.h"
#include "core/observable_value.h"
#include "core/reactive_trigger.h"

namespace evac {

class DataModelsPM : public BaseDisposable {
 public:
  struct ctx {
    std::shared_ptr<ObservableValue<std::shared_ptr<const PlayerData>>> playerData;
    std::shared_ptr<ObservableValue<int>> _levelIndex;
    std::shared_ptr<ObservableValue<int>> levelCounter;
    std::shared_ptr<ReactiveTrigger> saveGame;
    std::shared_ptr<ObservableValue<int>> shopCurrencyAmount;  // the coins
  };

  static constexpr const char* kSavedKey = "saved";
  static constexpr const char* kBadSavedKey = "saved.bad";

  explicit DataModelsPM(ctx context);

 private:
  void LoadPlayerData();
  PlayerData PrepareLoadedPlayerData(const std::string& saveData);
  static PlayerData CreateNewPlayerData() { return PlayerData{}; }
  void SavaData();
  void SyncData();
  void CoinsOpetation(int ost);
  // Keeps what could not be read, so that no progress is lost for good.
  void KeepUnreadable(const std::string& text, const std::string& why);

  ctx _ctx;
  PlayerData _localPlayerData;
};

}  // namespace evac
