#include "engine/services/prefs.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace engine {

namespace fs = std::filesystem;

Prefs::Prefs(Log& log, Trace& trace, fs::path file)
    : log_(log), trace_(trace), file_(std::move(file)) {
  Load();
}

namespace {

// prefs.json.unreadable, then prefs.json.unreadable.1, ... so an older backup is never replaced.
fs::path FreeBackupName(const fs::path& file) {
  fs::path candidate = file;
  candidate += ".unreadable";
  for (int n = 1; fs::exists(candidate); ++n) {
    candidate = file;
    candidate += ".unreadable." + std::to_string(n);
  }
  return candidate;
}

}  // namespace

void Prefs::Load() {
  if (file_.empty()) return;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;

  std::string problem;
  {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
      problem = "cannot be opened";
    } else {
      std::stringstream text;
      text << in.rdbuf();
      try {
        nlohmann::json parsed = nlohmann::json::parse(text.str());
        if (parsed.is_object()) {
          values_ = std::move(parsed);
          return;
        }
        problem = "does not hold a JSON object";
      } catch (const nlohmann::json::parse_error& e) {
        problem = e.what();
      }
    }
  }
  const fs::path backup = FreeBackupName(file_);
  fs::rename(file_, backup, ec);
  if (ec) {  // saving over it would lose it: this run keeps its settings in memory only
    log_.Error("stored settings " + file_.string() + " are unreadable (" + problem + ") and cannot be moved aside (" +
               ec.message() + "); settings are not stored this run");
    file_.clear();
    return;
  }
  log_.Warning("stored settings " + file_.string() + " are unreadable (" + problem +
               "); kept as " + backup.string() + ", starting with empty settings");
}

bool Prefs::HasKey(const std::string& key) const { return values_.contains(key); }

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Prefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_number() ? it->get<float>() : fallback;
}

void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  trace_.Record("prefs", {{"key", key}, {"value", nullptr}});
  Save();
}

void Prefs::Set(const std::string& key, nlohmann::json value) {
  trace_.Record("prefs", {{"key", key}, {"value", value}});
  values_[key] = std::move(value);
  Save();
}

void Prefs::Save() {
  if (file_.empty()) return;
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  fs::path temp = file_;
  temp += ".tmp";
  const std::string text = values_.dump(2) + "\n";
  FILE* out = std::fopen(temp.c_str(), "wb");
  bool ok = out != nullptr;
  if (ok) ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (ok) ok = std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
  if (out) ok = (std::fclose(out) == 0) && ok;
  if (ok) {
    fs::rename(temp, file_, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temp, ec);
    log_.Error("cannot write stored settings to " + file_.string());
  }
}

}  // namespace engine
