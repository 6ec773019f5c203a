#pragma once
// The level's list of fly-camera targets, which barrels and wrecking balls join when they are set
// up. The list is changed in place: the fly cameras, made after every prop, read it whole.

#include <memory>
#include <vector>

#include "app/aim_object.h"
#include "core/observable_value.h"
#include "engine/scene/transform.h"

namespace evac {

using AimObjectListCell = ObservableValue<std::shared_ptr<std::vector<AimObject>>>;

inline void AddAimTarget(AimObjectListCell& targets, engine::Transform& transform, int index) {
  targets.Value()->push_back(AimObject(engine::Ref<engine::Transform>(&transform), index));
}

}  // namespace evac
