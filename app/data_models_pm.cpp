/*
 * Moves the player's progress between the stored setting and the observables in ctx. Loading runs
 * once, in the constructor, and publishes the record and its fields. Afterwards a coin change or a
 * save request rebuilds the record from _localPlayerData plus the current level index and counter.
 * After loading, only the coins are updated in that local copy; its level and counter stay as
 * loaded, and the observables hold the current ones.
 */
#include "app/data_models_pm.h"

#include <variant>

#include "app/player_data_json.h"
#include "core/info_log.h"
#include "engine/loop/engine.h"
#include "engine/services/json_reader.h"

namespace evac {

namespace {
engine::Prefs& Prefs() { return engine::Engine::Current().GetPrefs(); }
}  // namespace

DataModelsPM::DataModelsPM(ctx context) : _ctx(std::move(context)) {
  // Comes before the subscriptions, so that publishing the loaded coins does not call back into
  // CoinsOpetation.
  LoadPlayerData();
  AddUnsafe(_ctx.saveGame->Subscribe([this] { SavaData(); }));
  AddUnsafe(_ctx.shopCurrencyAmount->Subscribe([this](int coins) { CoinsOpetation(coins); }));
}

void DataModelsPM::LoadPlayerData() {
  engine::Prefs& prefs = Prefs();
  std::string text;
  if (prefs.HasKey(kSavedKey)) {
    const auto& stored = prefs.All()[kSavedKey];
    if (stored.is_string()) {
      text = stored.get<std::string>();
    } else {
      KeepUnreadable(engine::WriteJson(stored), "it is not a text");
    }
  }
  // The text is still empty when nothing is stored or the stored value is not a string; both cases
  // start from a default record.
  const PlayerData record = text.empty() ? CreateNewPlayerData() : PrepareLoadedPlayerData(text);
  _ctx.playerData->SetValue(std::make_shared<const PlayerData>(record));
  _ctx._levelIndex->SetValue(record.level);
  _ctx.levelCounter->SetValue(record.levelCounter);
  _localPlayerData = record;
  _ctx.shopCurrencyAmount->SetValue(record.coins);
}

PlayerData DataModelsPM::PrepareLoadedPlayerData(const std::string& saveData) {
  LogInfo(saveData);
  auto parsed = ParseSavedText(saveData);
  if (const auto* why = std::get_if<std::string>(&parsed)) {
    // why points into parsed, so it has to be used before the assignment below replaces the string
    // it refers to.
    KeepUnreadable(saveData, *why);
    parsed = CreateNewPlayerData();
  }
  const PlayerData record = std::get<PlayerData>(parsed);
  _ctx.playerData->SetValue(std::make_shared<const PlayerData>(record));
  return record;
}

void DataModelsPM::KeepUnreadable(const std::string& text, const std::string& why) {
  engine::Prefs& prefs = Prefs();
  // The first key that is free, or that keeps this very text already (the same value read again).
  const auto keepsOther = [&](const std::string& key) {
    const auto kept = prefs.All().find(key);
    return kept != prefs.All().end() &&
           !(kept->is_string() && kept->get_ref<const std::string&>() == text);
  };
  std::string key = kBadSavedKey;
  // If "saved.bad" holds another text, n = 1 tries "saved.bad.1", then "saved.bad.2". A value that
  // is not a string counts as another text.
  for (int n = 1; keepsOther(key); ++n) key = std::string(kBadSavedKey) + "." + std::to_string(n);
  // A key that exists at this point already holds this same text, so there is nothing to write.
  if (!prefs.HasKey(key)) prefs.SetString(key, text);
  engine::Engine::Current().GetLog().Warning("the saved progress cannot be read (" + why +
                                             "); starting afresh, the old text is kept under \"" +
                                             key + "\"");
}

void DataModelsPM::SavaData() {
  // Level and counter changes are not subscribed to here; without this step the saved text could
  // carry the values of an earlier sync.
  SyncData();
  Prefs().SetString(kSavedKey, ToSavedText(*_ctx.playerData->Value()));
  LogInfo("saved");
}

void DataModelsPM::SyncData() {
  PlayerData record = _localPlayerData;
  record.level = _ctx._levelIndex->Value();
  record.levelCounter = _ctx.levelCounter->Value();
  // Publishes a new const record instead of changing the old one, so a holder of the earlier
  // pointer keeps a consistent snapshot.
  _ctx.playerData->SetValue(std::make_shared<const PlayerData>(record));
}

void DataModelsPM::CoinsOpetation(int ost) {
  _localPlayerData.coins = ost;
  SyncData();
}

}  // namespace evac
