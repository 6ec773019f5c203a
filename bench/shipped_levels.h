#pragma once
// The shipped levels, for the benchmarks that play one of them: which is the largest, and a data
// folder whose saved player data starts the game there.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bench {

inline const std::filesystem::path kContent = std::filesystem::path(EVAC_SOURCE_DIR) / "content";

// The index, in level order, of the description with the most runners; `name` tells which.
inline int LargestLevel(std::string& name) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "Levels")) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  int best = 0;
  size_t most = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const size_t runners = nlohmann::json::parse(std::ifstream(files[i])).at("runners").size();
    if (runners > most) {
      most = runners;
      best = static_cast<int>(i);
      name = files[i].stem().string() + " (" + std::to_string(runners) + " runners)";
    }
  }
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

}  // namespace bench
