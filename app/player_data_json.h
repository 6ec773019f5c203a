#pragma once
// The saved text of the player's progress: one compact JSON object with the six members in a
// fixed order,
// {"level":4,"levelCounter":7,"coins":0,"forwardLevel":0,"upwardLevel":0,"coinsLevel":0}. Reading
// matches members by name; a missing member is 0 and an unknown one is ignored.

#include <string>
#include <variant>

#include "app/player_data.h"

namespace evac {

std::string ToSavedText(const PlayerData& data);

// The record, or why the text is no record: not JSON, not an object, a member that is not a
// whole number in the 32-bit range, or a negative level.
std::variant<PlayerData, std::string> ParseSavedText(const std::string& text);

}  // namespace evac
