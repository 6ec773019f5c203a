#pragma once
// The analytics reporter: events are buffered when reported and delivered by SendBuffered, as one
// JSON line each, {"name":"level_start","params":{...}} with the params in the order they were
// added, appended to analytics.jsonl in the data directory, and recorded in the trace as
// "analytics". There is no network. Without a data directory the events go to the trace only.
// Events that cannot be written stay buffered for the next send; whatever is left when the
// engine shuts down is sent then.
//
// The shared reporter is the engine's: engine.GetSystem<AnalyticsReporter>().

#include <filesystem>
#include <string>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/services/analytics_params.h"

namespace engine {

class AnalyticsReporter : public System {
 public:
  explicit AnalyticsReporter(Engine& engine);
  ~AnalyticsReporter() override;

  void Report(const std::string& name, const AnalyticsParams& params);
  void SendBuffered();

  size_t BufferedCount() const { return buffered_.size(); }
  // The file the events go to; empty when there is no data directory.
  const std::filesystem::path& File() const { return file_; }

 private:
  struct Event {
    std::string name;
    std::string line;  // the JSON line, without its newline
  };

  Engine& engine_;
  std::filesystem::path file_;
  std::vector<Event> buffered_;
};

}  // namespace engine
