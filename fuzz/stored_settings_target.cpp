/*
 * Writes the input as a settings file, loads it, changes one value and loads the outcome again,
 * calling Broken when a promise fails. The folder is kept between calls, and its contents are
 * cleared at the start of each.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/services/log.h"
#include "engine/services/prefs.h"
#include "engine/services/trace.h"
#include "engine/time/time.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_folder.h"

namespace evac::fuzz {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
  std::stringstream text;
  // A file that cannot be opened reads as an empty string.
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

}  // namespace

int StoredSettings(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("settings");
  const fs::path& folder = scratch.Path();
  const fs::path file = folder / "prefs.json";
  // Otherwise a file moved aside by an earlier input could pass for this one's.
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The temporary stream closes at the end of the statement, so the text is in the file before
  // Prefs opens it.
  std::ofstream(file, std::ios::binary) << text;

  engine::Time time;
  engine::Log log;
  engine::Trace trace(time);
  nlohmann::json loaded;
  {
    engine::Prefs prefs(log, trace, file);
    loaded = prefs.All();
    for (const auto& [key, value] : loaded.items()) {
      // Every value is asked for as each type, whatever it holds; only a crash or an exception
      // matters here.
      prefs.GetString(key);
      prefs.GetInt(key);
      prefs.GetFloat(key);
    }
    if (!fs::exists(file)) {  // unreadable: moved aside, every byte kept
      if (!loaded.empty()) Broken("unreadable settings, yet values were read");
      if (ReadAll(folder / "prefs.json.unreadable") != text)
        Broken("the unreadable text was not kept");
    }
    // Changes a value even when nothing was loaded, so there is something to write back.
    prefs.SetInt("fuzz", 1);
    loaded["fuzz"] = 1;
  }
  // What was written is read back the same, and never much larger than what was read.
  const std::string written = ReadAll(file);
  // An input of 100 bytes may grow to 464; the fixed 64 leaves room for the added key.
  if (written.size() > 4 * size + 64) Broken("writing back amplified the settings");
  engine::Prefs again(log, trace, file);
  if (again.All() != loaded) Broken("the settings written back read differently");
  return 0;
}

}  // namespace evac::fuzz
