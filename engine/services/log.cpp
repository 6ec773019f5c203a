/*
 * Makes a line's text valid UTF-8, keeps it in a queue that drops its oldest line past kKeptLines,
 * and hands it to the sinks in the order they were added; the counts cover only the lines still
 * kept.
 */
#include "engine/services/log.h"

#include <algorithm>

#include "engine/services/utf8.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string text) {
  // Lines quote paths, names and file contents from outside: every sink gets valid UTF-8.
  if (!IsValidUtf8(text)) text = ValidUtf8(text);
  lines_.push_back({level, std::move(text)});
  if (lines_.size() > kKeptLines) lines_.pop_front();
  // A line that a sink writes during delivery is kept and counted but goes to no sink, which ends
  // the recursion.
  if (writing_) return;
  writing_ = true;
  // Pushing to a deque's back leaves references to its elements valid, so the remaining sinks can
  // still read this line after one of them has logged.
  const LogLine& line = lines_.back();
  for (auto& sink : sinks_) sink(line);
  writing_ = false;
}

void Log::AddSink(Sink sink) {
  for (const LogLine& line : lines_) sink(line);
  sinks_.push_back(std::move(sink));
}

size_t Log::Count(LogLevel level) const {
  return std::count_if(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level; });
}

size_t Log::Count(LogLevel level, const std::string& text) const {
  return std::count_if(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

}  // namespace engine
