#pragma once
// The whole game on a headless engine: a fresh data folder (optionally with stored settings
// written before start-up), the game's content or a changed copy of it, and the trace kept for
// assertions.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/headless_engine.h"

namespace evac::test {

// The source tree's content folder. (Inline: EVAC_SOURCE_DIR is defined for the tests only.)
inline std::filesystem::path GameContentDir() {
  return std::filesystem::path(EVAC_SOURCE_DIR) / "content";
}

// How many level descriptions the game ships.
int ShippedLevelCount();
// Stored settings whose saved player data starts the game at that level index.
nlohmann::json SavedAtLevel(int level);

// A copy of the game's content folder that a test may change.
class ContentCopy {
 public:
  ContentCopy();
  const std::filesystem::path& Path() const { return dir_.Path(); }
  void Write(const std::string& relative, const std::string& text) const;
  void Remove(const std::string& relative) const;
  // Takes the entry component out of the main scene: the content without the game starting
  // itself, for tests that compose parts of the game by hand.
  void RemoveEntryPoint() const;

 private:
  TempDir dir_;
};

class GameRun {
 public:
  // Boots the game; `storedSettings` becomes prefs.json before the engine starts. Boot errors
  // (engine::ContentError) pass to the caller.
  explicit GameRun(std::optional<nlohmann::json> storedSettings = std::nullopt,
                   const std::filesystem::path& content = GameContentDir());

  engine::Engine& Engine() { return engine_->Get(); }
  HeadlessEngine& Headless() { return *engine_; }
  const std::filesystem::path& DataDir() const { return data_.Path(); }

  // The first frame starts the entry component: the saved level is prepared by its end.
  void Start() { engine_->RunFrames(1); }

  // Every trace record so far, and those of one type, in order.
  const std::vector<nlohmann::ordered_json>& Trace() const { return trace_; }
  std::vector<nlohmann::ordered_json> Records(const std::string& type) const;
  // The "value" of every "state" record.
  std::vector<std::string> States() const;
  // The stored "saved" text, and prefs.json as written to disk (null when there is none).
  std::string Saved();
  nlohmann::json PrefsFile() const;
  // How many log lines of that level hold exactly `text` (or any text when empty).
  size_t LogCount(const char* level, const std::string& text = "") const;

  // A tap of finger 0 at the screen's centre: down this frame, up the next.
  void Tap();
  // Plays an input script (its text, as in a --script file) from now on; times count from start.
  void PlayScript(const std::string& text);

 private:
  TempDir data_;
  std::vector<nlohmann::ordered_json> trace_;
  std::unique_ptr<HeadlessEngine> engine_;
};

}  // namespace evac::test
