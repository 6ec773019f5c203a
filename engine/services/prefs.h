#pragma once
// Stored settings: typed key/value pairs kept in prefs.json in the data directory.
// Every write rewrites the file atomically (temporary file, flush, rename), so a crash never
// leaves half a file. A file that cannot be read (not JSON, not an object, larger or deeper than
// kSettingsLimits) is moved aside as prefs.json.unreadable, .unreadable.1, ..., never deleted or
// replaced, and the game goes on with empty settings.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/services/json_reader.h"

namespace engine {

class Log;
class Trace;

class Prefs {
 public:
  static constexpr JsonLimits kSettingsLimits{.maxBytes = size_t{4} << 20, .maxDepth = 64};

  // An empty path keeps the settings in memory only.
  Prefs(Log& log, Trace& trace, std::filesystem::path file);

  bool HasKey(const std::string& key) const;
  // A missing key, or a value of another type or out of the type's range, gives the default.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;

  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key);

  const nlohmann::json& All() const { return values_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  void Load();
  void Set(const std::string& key, nlohmann::json value);
  void Save();

  Log& log_;
  Trace& trace_;
  std::filesystem::path file_;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
