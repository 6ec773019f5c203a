#pragma once
// The shipped levels, for the benchmarks that play one of them: which is the largest, and a data
// folder whose saved player data starts the game there.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace evac::bench {

inline const std::filesystem::path kContent = std::filesystem::path(EVAC_SOURCE_DIR) / "content";

struct ShippedLevel {
  int index = 0;  // in level order
  std::filesystem::path file;
  nlohmann::json document;
  size_t runners = 0;
};

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return nlohmann::json::parse(in);
}

// Every level description, in the content's level order (sorted file names).
inline std::vector<ShippedLevel> ShippedLevels(const std::filesystem::path& content) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(content / "Levels")) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<ShippedLevel> levels;
  for (size_t i = 0; i < files.size(); ++i) {
    nlohmann::json document = ReadJson(files[i]);
    const size_t runners = document.at("runners").size();
    levels.push_back({static_cast<int>(i), files[i], std::move(document), runners});
  }
  if (levels.empty()) throw std::runtime_error("no shipped level");
  return levels;
}

// The description with the most runners (the first of equals).
inline ShippedLevel LargestShippedLevel(const std::filesystem::path& content) {
  ShippedLevel best;
  for (ShippedLevel& level : ShippedLevels(content)) {
    if (level.runners > best.runners) best = std::move(level);
  }
  if (best.runners == 0) throw std::runtime_error("no shipped level has runners");
  return best;
}

// Empties `data` and stores the player data that starts the game at level index `level`.
inline void PrepareDataDir(const std::filesystem::path& data, int level) {
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  const nlohmann::json saved = {{"level", level},    {"levelCounter", 0}, {"coins", 0},
                                {"forwardLevel", 0}, {"upwardLevel", 0},  {"coinsLevel", 0}};
  std::ofstream(data / "prefs.json") << nlohmann::json{{"saved", saved.dump()}}.dump();
}

}  // namespace evac::bench
