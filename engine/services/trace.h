#pragma once
// The run's trace: one JSON record per happening worth seeing from outside (state changes,
// analytics, stored settings, log lines, catches, shots...). Each record carries the real
// time in milliseconds, the frame number and a type; sinks write them out as JSON lines.
// Records may quote text from outside (a script's object name, a stored value) that is not
// UTF-8: a sink that writes them uses WriteJson (json_reader.h), which cannot fail on it.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct Time;

class Trace {
 public:
  using Sink = std::function<void(const nlohmann::ordered_json&)>;

  explicit Trace(const Time& time) : time_(time) {}

  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  bool Enabled() const { return !sinks_.empty(); }

  // Sends {"ms":..., "frame":..., "type": type, ...fields} to every sink.
  void Record(const std::string& type,
              const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

 private:
  const Time& time_;
  std::vector<Sink> sinks_;
};

}  // namespace engine
