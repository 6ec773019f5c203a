/*
 * Passes floating texts and coin changes on to shared channels, testing each channel on its own,
 * so either may be unset.
 */
#include "app/level_rewards.h"

#include <utility>

#include "app/saturating_add.h"

namespace evac {

void LevelRewards::ShowText(glm::vec3 position, std::string text) const {
  if (showCanvasText) showCanvasText->Notify(CnavasTextObject(position, std::move(text)));
}

void LevelRewards::AddCoins(int coins) const {
  if (shopCurrencyAmount)
    shopCurrencyAmount->SetValue(SaturatingAdd(shopCurrencyAmount->Value(), coins));
}

}  // namespace evac
