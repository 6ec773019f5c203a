#pragma once
// The engine log: information, warning and error lines, kept in memory for tests and passed to
// sinks (the trace, the log file, standard error). A line's text is always valid UTF-8: bytes
// that are not become U+FFFD.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
  void Write(LogLevel level, std::string text);

  // A new sink first receives the kept lines, so what was written while the engine started (an
  // unreadable settings file, say) reaches it too.
  void AddSink(Sink sink);

  // The most recent lines (at most kKeptLines).
  const std::deque<LogLine>& Lines() const { return lines_; }
  size_t Count(LogLevel level) const;
  size_t Count(LogLevel level, const std::string& text) const;
  void Clear() { lines_.clear(); }

  static constexpr size_t kKeptLines = 10000;

 private:
  std::deque<LogLine> lines_;
  std::vector<Sink> sinks_;
  bool writing_ = false;  // a sink that logs must not recurse forever
};

}  // namespace engine
