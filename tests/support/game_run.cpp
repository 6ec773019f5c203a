/*
 * Sets up a disposable game on a headless engine and turns its activity into records a test can
 * query. The GameRun constructor writes the settings, creates the engine, attaches two sinks and
 * boots the content, in that order; the caller then moves time on with Start, Tap or PlayScript.
 * Log lines are recorded again as trace records, so Records, States and LogCount all filter the
 * one trace_ list. ContentCopy gives an editable folder to boot from in place of the shipped one.
 */
#include "tests/support/game_run.h"

#include <fstream>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/loop/engine.h"
#include "engine/ui/scripted_input.h"
#include "main/game_boot.h"

namespace evac::test {

namespace fs = std::filesystem;

int ShippedLevelCount() {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(GameContentDir() / "Levels")) {
    count += entry.path().extension() == ".json" ? 1 : 0;
  }
  return count;
}

nlohmann::json SavedAtLevel(int level) {
  const nlohmann::json saved = {{"level", level},    {"levelCounter", 0}, {"coins", 0},
                                {"forwardLevel", 0}, {"upwardLevel", 0},  {"coinsLevel", 0}};
  // The player data goes in as a string of JSON inside the JSON settings, hence the dump: the
  // outer object has the single key "saved", holding text.
  return {{"saved", saved.dump()}};
}

ContentCopy::ContentCopy() { fs::copy(GameContentDir(), dir_.Path(), fs::copy_options::recursive); }

void ContentCopy::Write(const std::string& relative, const std::string& text) const {
  std::ofstream(dir_.Path() / relative, std::ios::trunc) << text;
}

void ContentCopy::Remove(const std::string& relative) const {
  fs::remove_all(dir_.Path() / relative);
}

void ContentCopy::RemoveEntryPoint() const {
  const fs::path file = dir_.Path() / "Scenes/Main.json";
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
  auto& objects = scene["objects"];
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    if ((*it)["name"] == "EnterPoint") {
      objects.erase(it);
      // Erasing invalidates the iterator, so the loop has to end here.
      break;
    }
  }
  Write("Scenes/Main.json", scene.dump());
}

GameRun::GameRun(std::optional<nlohmann::json> storedSettings, const fs::path& content) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // engine opens the same folder.
  if (storedSettings) std::ofstream(data_.Path() / "prefs.json") << storedSettings->dump();
  engine::EngineOptions options;
  options.dataDir = data_.Path();
  engine_ = std::make_unique<HeadlessEngine>(options);
  // Attached before BootGame so that records made during boot are kept. The sinks write to trace_,
  // which is declared before engine_ and so outlives it.
  Engine().GetTrace().AddSink(
      [this](const nlohmann::ordered_json& record) { trace_.push_back(record); });
  Engine().GetLog().AddSink([this](const engine::LogLine& line) {
    Engine().GetTrace().Record("log",
                               {{"level", engine::LogLevelName(line.level)}, {"text", line.text}});
  });
  BootGame(Engine(), content);
}

std::vector<nlohmann::ordered_json> GameRun::Records(const std::string& type) const {
  std::vector<nlohmann::ordered_json> found;
  for (const auto& record : trace_) {
    if (record["type"] == type) found.push_back(record);
  }
  return found;
}

std::vector<std::string> GameRun::States() const {
  std::vector<std::string> states;
  for (const auto& record : Records("state")) states.push_back(record["value"].get<std::string>());
  return states;
}

std::string GameRun::Saved() { return Engine().GetPrefs().GetString("saved"); }

nlohmann::json GameRun::PrefsFile() const {
  std::ifstream in(data_.Path() / "prefs.json");
  if (!in) return nullptr;
  // Text that does not parse gives a discarded value instead of an exception.
  return nlohmann::json::parse(in, nullptr, false);
}

size_t GameRun::LogCount(const char* level, const std::string& text) const {
  size_t count = 0;
  for (const auto& record : Records("log")) {
    if (record["level"] == level && (text.empty() || record["text"] == text)) ++count;
  }
  return count;
}

void GameRun::Tap() {
  auto& input = Engine().GetSystem<engine::Input>();
  input.Down(0, {270, 480});
  engine_->RunFrames(1);
  input.Up(0);
  engine_->RunFrames(1);
}

void GameRun::PlayScript(const std::string& text) {
  engine::PlayInputScript(Engine(), engine::ParseInputScript(text, "test script"));
}

}  // namespace evac::test
