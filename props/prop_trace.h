#pragma once
// Trace records of the level props ("party_start", "elevator_open", "finish_reached"...): the
// given fields and where the prop stands.

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Component;
}

namespace evac {

void TraceProp(const engine::Component& view, const std::string& type,
               nlohmann::ordered_json fields = nlohmann::ordered_json::object());

}  // namespace evac
