/*
 * Parses the bytes as saved progress and, if a record comes out, writes it as text, parses that
 * again and compares the fields.
 */
#include <string>
#include <variant>

#include "app/player_data_json.h"
#include "fuzz/fuzz_targets.h"

namespace evac::fuzz {

int SavedText(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseSavedText(text);
  // Without a record there is nothing to carry through the round trip.
  if (const auto* record = std::get_if<PlayerData>(&parsed)) {
    const auto again = ParseSavedText(ToSavedText(*record));
    const auto* same = std::get_if<PlayerData>(&again);
    // The null check comes first, because the second parse may not yield a record.
    if (!same || same->level != record->level || same->levelCounter != record->levelCounter ||
        same->coins != record->coins || same->forwardLevel != record->forwardLevel ||
        same->upwardLevel != record->upwardLevel || same->coinsLevel != record->coinsLevel) {
      Broken("a saved record does not survive its own text");
    }
  }
  return 0;
}

}  // namespace evac::fuzz
