/*
 * Builds one JSON record from the clock and the caller's fields and passes it to the sinks in
 * order; with no sinks it returns before building anything.
 */
#include "engine/services/trace.h"

#include <cmath>

#include "engine/time/time.h"

namespace engine {

void Trace::Record(const std::string& type, const nlohmann::ordered_json& fields) {
  if (sinks_.empty()) return;
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  // Rounded to the nearest millisecond: 0.0167 s becomes 17.
  record["ms"] = static_cast<int64_t>(std::llround(time_.realtime * 1000.0));
  record["frame"] = time_.frameCount;
  record["type"] = type;
  if (fields.is_object()) {
    // Copied after the fixed members, so a field named ms, frame or type replaces the value set
    // above.
    for (auto it = fields.begin(); it != fields.end(); ++it) record[it.key()] = it.value();
  }
  for (auto& sink : sinks_) sink(record);
}

}  // namespace engine
