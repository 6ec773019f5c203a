/*
 * Adds the prop's rounded position to a trace record, and does no work when tracing is off.
 */
#include "props/prop_trace.h"

#include <cmath>

#include "engine/loop/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace evac {

namespace {

// Rounds metres to two decimals: 1.237 becomes 123.7, then 124, then 1.24.
float Centimetres(float v) { return std::round(v * 100.0f) / 100.0f; }

}  // namespace

void TraceProp(const engine::Component& view, const std::string& type,
               nlohmann::ordered_json fields) {
  engine::Trace& trace = view.GetEngine().GetTrace();
  if (!trace.Enabled()) return;
  const glm::vec3 p = view.GetTransform().Position();
  // Three numbers make a JSON array; a `position` given by the caller is replaced.
  fields["position"] = {Centimetres(p.x), Centimetres(p.y), Centimetres(p.z)};
  trace.Record(type, fields);
}

}  // namespace evac
