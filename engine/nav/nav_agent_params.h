#pragma once
// How an agent moves: the settings a NavAgent hands to its crowd.

#include <cstdint>

namespace engine {

// Quality of steering around other agents; higher costs more. Chasers closing in on their
// target drop it whatever the setting, so that nothing holds them off.
enum class NavAvoidance : uint8_t { None, Low, Medium, Good, High };

struct NavAgentParams {
  float radius = 0.3f;        // [units]
  float height = 1.8f;        // [units]
  float speed = 3.5f;         // [units/s] top speed
  float acceleration = 8.0f;  // [units/s²]
  NavAvoidance avoidance = NavAvoidance::Low;

  bool operator==(const NavAgentParams&) const = default;
};

}  // namespace engine
