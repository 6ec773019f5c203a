#pragma once
// A target a fly camera can look at: a prop's transform and the aim index cameras pick it by.

#include <cstdint>
#include <utility>

#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace evac {

struct AimObject {
  AimObject() = default;
  AimObject(engine::Ref<engine::Transform> _transform, int32_t _index)
      : transform(std::move(_transform)), index(_index) {}

  engine::Ref<engine::Transform> transform;
  int32_t index = 0;
};

}  // namespace evac
