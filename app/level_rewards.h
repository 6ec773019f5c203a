#pragma once
// What a level pays the player and tells about it: the coin balance, the level's bonus coins,
// how far the crowd got, and floating texts over the scene. The root makes the channels; the
// level and its runners write them, the floating texts and the reward panel show them. A record
// left empty (a level built without them) pays and shows nothing.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "app/cnavas_text_object.h"
#include "core/observable_value.h"
#include "core/reactive_event.h"

namespace evac {

struct LevelRewards {
  static constexpr int kCoinsPerKill = 5;
  static constexpr int kBonusPerSurvivor = 10;

  std::shared_ptr<ReactiveEvent<CnavasTextObject>> showCanvasText;
  std::shared_ptr<ObservableValue<int>> shopCurrencyAmount;  // the coin balance, saved
  std::shared_ptr<ObservableValue<int>> bonusCoinsLvl;       // the bonus of the level just won
  std::shared_ptr<ObservableValue<float>> flyDistance;       // world units from the start place
  int coinsPerKill = kCoinsPerKill;
  int bonusPerSurvivor = kBonusPerSurvivor;

  // A floating text near `position` (world units).
  void ShowText(glm::vec3 position, std::string text) const;
  // Adds to the balance; it stops at the largest count a save can hold.
  void AddCoins(int coins) const;
};

}  // namespace evac
