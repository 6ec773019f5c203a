/*
 * Writes and reads the saved progress through one table, kMembers, which pairs each JSON name with
 * a pointer to its PlayerData field, so both directions agree on the names. Reading yields either
 * a complete record or the reason for refusal, never a half-filled record.
 */
#include "app/player_data_json.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/services/json_reader.h"

namespace evac {

namespace {

struct Member {
  const char* name;
  int32_t PlayerData::*field;
};

// The order here is the order in the saved text. A PlayerData field without a row is neither
// written nor read back.
constexpr Member kMembers[] = {
    {"level", &PlayerData::level},
    {"levelCounter", &PlayerData::levelCounter},
    {"coins", &PlayerData::coins},
    {"forwardLevel", &PlayerData::forwardLevel},
    {"upwardLevel", &PlayerData::upwardLevel},
    {"coinsLevel", &PlayerData::coinsLevel},
};

// A record is a flat object of six numbers; later versions may add members, not megabytes.
constexpr engine::JsonLimits kSavedTextLimits{.maxBytes = 64 * 1024, .maxDepth = 16};

// Leaves `out` untouched when it returns false. 2147483647 is accepted; 2147483648 and 3.0 are
// not.
bool ReadInt32(const nlohmann::json& value, int32_t& out) {
  if (value.is_number_unsigned()) {
    const uint64_t n = value.get<uint64_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(n);
    return true;
  }
  if (!value.is_number_integer()) return false;
  const int64_t n = value.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(n);
  return true;
}

}  // namespace

std::string ToSavedText(const PlayerData& data) {
  // ordered_json keeps insertion order, whereas plain nlohmann::json would sort the members by
  // name.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const Member& member : kMembers) json[member.name] = data.*member.field;
  return json.dump();
}

std::variant<PlayerData, std::string> ParseSavedText(const std::string& text) {
  const engine::JsonReadResult read = engine::ReadBoundedJson(text, kSavedTextLimits);
  if (read.fault) return "it is not JSON: " + read.fault->Describe();
  const nlohmann::json& json = read.value;
  if (!json.is_object()) return std::string("it is not a JSON object");
  PlayerData data;
  for (const Member& member : kMembers) {
    const auto it = json.find(member.name);
    if (it == json.end()) continue;
    if (!ReadInt32(*it, data.*member.field)) {
      return std::string("\"") + member.name + "\" is not a whole number in the 32-bit range";
    }
  }
  // The level index counts levels played; a negative one names no level.
  if (data.level < 0) return std::string("\"level\" is negative");
  return data;
}

}  // namespace evac
