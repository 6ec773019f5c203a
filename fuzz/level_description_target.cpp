/*
 * Parses the bytes as JSON and then as a level, and checks that an accepted level has runners and
 * a finish. A ContentError is a proper refusal; other exceptions pass through.
 */
#include <string>
#include <string_view>

#include "app/level_container.h"
#include "engine/content/content_error.h"
#include "engine/content/json_file.h"
#include "fuzz/fuzz_targets.h"

namespace evac::fuzz {

int LevelDescription(const uint8_t* data, size_t size) {
  // The length is given explicitly, since the input may contain zero bytes.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const std::string file = "Levels/Fuzz.json";
    const LevelContainer level = ParseLevelContainer(engine::ParseJson(text, file), file);
    if (level.runners.empty() || !level.finish)
      Broken("a level without runners or finish was accepted");
  } catch (const engine::ContentError&) {
    // Bad content, named: what should happen.
  }
  return 0;
}

}  // namespace evac::fuzz
