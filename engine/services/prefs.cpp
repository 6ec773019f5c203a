/*
 * Reads a JSON object of settings into memory once, at construction, answers the getters from that
 * object and rewrites the whole file after each change. The setters meet in Set, which traces the
 * change, updates the object and saves. An empty file_ means memory only: Load and Save return at
 * once on it, and Load empties it itself when an unreadable file cannot be moved aside. A failed
 * save is logged and the new value stays in memory.
 */
#include "engine/services/prefs.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>

#include "engine/services/json_reader.h"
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
  // Counts up to the first free name: with .unreadable and .unreadable.1 taken, the result is
  // .unreadable.2.
  for (int n = 1; fs::exists(candidate); ++n) {
    candidate = file;
    candidate += ".unreadable." + std::to_string(n);
  }
  return candidate;
}

// One member a line, each value compact: a person can read the file, and writing back what was
// read never makes it larger than it was, however its values nest.
std::string SettingsText(const nlohmann::json& values) {
  std::string text = "{";
  // The separator gains its comma after the first member, so no comma trails the last one. Two
  // members give four lines, the braces on their own; an empty object gives {} on one line.
  const char* separator = "\n  ";
  for (const auto& [key, value] : values.items()) {
    text += separator + WriteJson(nlohmann::json(key)) + ": " + WriteJson(value);
    separator = ",\n  ";
  }
  return text + (values.empty() ? "}\n" : "\n}\n");
}

}  // namespace

void Prefs::Load() {
  if (file_.empty()) return;
  std::error_code ec;
  // No file is a normal first run: values_ stays an empty object and nothing is logged.
  if (!fs::exists(file_, ec)) return;

  JsonReadResult read = ReadBoundedJsonFile(file_, kSettingsLimits);
  // Valid JSON that is an array or a plain number has no fault but cannot hold keys, so it is
  // moved aside like a broken file.
  if (!read.fault && read.value.is_object()) {
    values_ = std::move(read.value);
    return;
  }
  const std::string problem =
      read.fault ? read.fault->Describe() : "it does not hold a JSON object";
  const fs::path backup = FreeBackupName(file_);
  fs::rename(file_, backup, ec);
  if (ec) {  // saving over it would lose it: this run keeps its settings in memory only
    log_.Error("stored settings " + file_.string() + " are unreadable (" + problem +
               ") and cannot be moved aside (" + ec.message() +
               "); settings are not stored this run");
    file_.clear();
    return;
  }
  log_.Warning("stored settings " + file_.string() + " are unreadable (" + problem + "); kept as " +
               backup.string() + ", starting with empty settings");
}

bool Prefs::HasKey(const std::string& key) const { return values_.contains(key); }

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int Prefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The JSON library stores a parsed non-negative integer as unsigned and also reports it as an
  // integer, so this test has to come first: read as int64_t, 18446744073709551615 would turn into
  // -1. Here 2147483647 is returned and 2147483648 gives the fallback.
  if (it->is_number_unsigned()) {
    const uint64_t n = it->get<uint64_t>();
    return n <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(n)
                                                                       : fallback;
  }
  // Negative numbers and values stored by SetInt in this run pass this test; 3.0 is a float to the
  // library and gives the fallback.
  if (!it->is_number_integer()) return fallback;
  const int64_t n = it->get<int64_t>();
  const bool fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
  return fits ? static_cast<int>(n) : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : FloatOf(*it).value_or(fallback);
}

void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }

void Prefs::DeleteKey(const std::string& key) {
  // erase returns how many members it removed, so deleting an absent key neither traces nor writes
  // the file.
  if (values_.erase(key) == 0) return;
  trace_.Record("prefs", {{"key", key}, {"value", nullptr}});
  Save();
}

void Prefs::Set(const std::string& key, nlohmann::json value) {
  // Recorded while value still holds its content, before the move below. Setting an equal value is
  // traced and saved as well.
  trace_.Record("prefs", {{"key", key}, {"value", value}});
  values_[key] = std::move(value);
  Save();
}

void Prefs::Save() {
  if (file_.empty()) return;
  std::error_code ec;
  // The result is not tested here: if the directory is still missing, the fopen below fails and
  // the error is logged at the end.
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  fs::path temp = file_;
  temp += ".tmp";
  const std::string text = SettingsText(values_);
  FILE* out = std::fopen(temp.c_str(), "wb");
  bool ok = out != nullptr;
  if (ok) ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fflush empties the C library's buffer and fsync waits for the system to store the data. Both
  // must come before the rename, or a crash could leave the real name on incomplete content.
  if (ok) ok = std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
  // The close stands first in the expression so that it runs even when an earlier step failed; the
  // other way round, && would skip it and leak the handle.
  if (out) ok = (std::fclose(out) == 0) && ok;
  if (ok) {
    // The temporary file lies in the same directory, so this replaces the old settings in one
    // step; until then they are untouched.
    fs::rename(temp, file_, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temp, ec);
    log_.Error("cannot write stored settings to " + file_.string());
  }
}

}  // namespace engine
