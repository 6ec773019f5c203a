/*
 * Turns each event into a JSON line when it is reported and holds it until a send. A send appends
 * the waiting lines to the file in one go, then records them in the trace. A failed write returns
 * before the buffer is touched, so the next send tries the same events again.
 */
#include "engine/services/analytics_reporter.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

std::string ToJsonLine(const std::string& name, const AnalyticsParams& params) {
  nlohmann::ordered_json paramsJson = nlohmann::ordered_json::object();
  for (const auto& entry : params.Entries()) {
    std::visit([&](const auto& v) { paramsJson[entry.first] = v; }, entry.second);
  }
  const nlohmann::ordered_json event = {{"name", name}, {"params", paramsJson}};
  // Text that is not valid UTF-8 is replaced rather than refused: an event is never lost to it.
  return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

AnalyticsReporter::AnalyticsReporter(Engine& engine) : engine_(engine) {
  if (!engine.Options().dataDir.empty()) file_ = engine.Options().dataDir / "analytics.jsonl";
}

AnalyticsReporter::~AnalyticsReporter() {
  // An exception leaving a destructor would end the program, so it stops here.
  try {
    SendBuffered();
  } catch (const std::exception&) {
    // Shutting down: nowhere left to report it.
  }
}

void AnalyticsReporter::Report(const std::string& name, const AnalyticsParams& params) {
  buffered_.push_back({name, ToJsonLine(name, params)});
}

void AnalyticsReporter::SendBuffered() {
  if (buffered_.empty()) return;
  if (!file_.empty()) {
    std::string text;
    for (const Event& event : buffered_) text += event.line + '\n';
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << text;
    // Flushed before the check, so that a write failing late is still seen.
    out.flush();
    if (!out) {
      engine_.GetLog().Error("cannot write analytics to " + file_.string() + "; " +
                             std::to_string(buffered_.size()) + " events kept for later");
      return;
    }
  }
  std::vector<Event> sent;
  // Emptied before recording, so lines already in the file are not written again if recording
  // throws.
  sent.swap(buffered_);
  for (const Event& event : sent) {
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(event.line);
    engine_.GetTrace().Record("analytics",
                              {{"name", parsed.at("name")}, {"params", parsed.at("params")}});
  }
}

}  // namespace engine
