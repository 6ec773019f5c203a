#pragma once
// The list cells of a level's crowd. A cell holds a shared list: runners add and remove entries
// in place (notifying nobody), and the crowd tracking hands the cell a freshly sorted list, which
// notifies every subscriber.

#include <memory>
#include <vector>

#include "app/touchble.h"
#include "core/observable_value.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace evac {

using TouchbleList = std::vector<engine::Ref<ITouchble>>;
using TouchbleListCell = ObservableValue<std::shared_ptr<TouchbleList>>;

using SceneObjectList = std::vector<engine::Ref<engine::SceneObject>>;
using SceneObjectListCell = ObservableValue<std::shared_ptr<SceneObjectList>>;

}  // namespace evac
