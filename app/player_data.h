#pragma once
// The saved progress of the player, stored as JSON under "saved".

#include <cstdint>

namespace evac {

struct PlayerData {
  int32_t level = 0;         // index of the level last prepared, not wrapped to the level count
  int32_t levelCounter = 0;  // level starts so far
  int32_t coins = 0;
  int32_t forwardLevel = 0;  // carried and saved unchanged
  int32_t upwardLevel = 0;   // carried and saved unchanged
  int32_t coinsLevel = 0;    // carried and saved unchanged

  bool operator==(const PlayerData&) const = default;
};

}  // namespace evac
